// One copy of the whole text screen, for the windows that put back what
// was under them.
#pragma once

void SaveScreen();
void RestoreScreen();
