// The colors a terminal had before this system first painted it, kept in a
// small file beside the adapter's state, one per terminal, for a release
// in a terminal that cannot reset its colors by itself.
#pragma once
#include "platform/host/terminal/terminal_answers.h"

// The file's name for the controlling terminal: the state folder and a
// digest of the terminal's device and the window the environment names
// (WINDOWID). False without a state folder or a controlling terminal.
bool OwnColorsPath(char* path, unsigned long size);

// The kept colors; false when none are kept for this terminal.
bool ReadOwnColors(const char* path, TerminalPalette& palette);
// Keeps the colors; false when they cannot be kept.
bool KeepOwnColors(const char* path, const TerminalPalette& palette);
