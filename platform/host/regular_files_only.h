// The screen programs' file rule on the host: their save and load use
// regular files only (a save may create one), so that no FIFO or device
// makes them wait with the keyboard in raw mode. The command-line programs
// keep reading whatever they are given, pipes and process substitution
// included.
#pragma once

void OpenRegularFilesOnly();
bool RegularFilesOnly();
