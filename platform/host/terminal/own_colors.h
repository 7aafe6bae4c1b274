// The colors a terminal had before this system first painted it, kept in a
// small file beside the adapter's state, one per terminal, for a release
// in a terminal that cannot reset its colors by itself.
#pragma once
#include "platform/host/terminal/terminal_answers.h"

// The file's name for the terminal on fd: the state folder and a digest of
// the terminal device and the window the environment names (WINDOWID,
// KONSOLE_DBUS_SESSION). False when there is no state folder.
bool OwnColorsPath(int fd, char* path, unsigned long size);

// The kept colors; false when none are kept for this terminal.
bool ReadOwnColors(const char* path, TerminalPalette& palette);
// Keeps the colors; false when they cannot be kept.
bool KeepOwnColors(const char* path, const TerminalPalette& palette);
