// The program both editors are: start-up, the key loop, the ending. The
// process entry of each editor calls it; tests call it in-process.
#pragma once

int RunEditor();
