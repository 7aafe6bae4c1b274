// Konsole ignores OSC 4, 10 and 11, but changes a session's profile on
// ESC ] 50 ; ColorScheme=NAME BEL, reading the scheme from its data folder
// ($XDG_DATA_HOME/konsole). The colors go into a scheme named for them:
// Konsole keeps every scheme it loaded under its name, so a name is never
// reused for other colors.
#pragma once
#include "platform/host/terminal/terminal_answers.h"

// Writes the palette's scheme file (every place known) and the sequence
// that shows it into out (at least 96 bytes); returns the sequence's
// length, 0 when the file cannot be written. The schemes of earlier
// paintings are removed.
int KonsoleSchemeSequence(const TerminalPalette& palette, char* out);

// The sequence that gives a Konsole session the color scheme of Konsole's
// default profile back (konsolerc's DefaultProfile, that profile's
// ColorScheme; Breeze, Konsole's own default, where none is named).
int KonsoleProfileSequence(char* out);
