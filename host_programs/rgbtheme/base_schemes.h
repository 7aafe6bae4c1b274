// base16 and base24 schemes: which base color each ANSI color is, and how
// the colors a scheme lacks are made.
#pragma once
#include <string>

#include "host_programs/rgbtheme/theme.h"

// The base16 color behind each ANSI color, as the base16 shell and
// terminal templates take them: 9..14 are 1..6 again.
extern const char* const Base16Names[16];
// The base24 color behind each ANSI color, as base24's styling gives them.
extern const char* const Base24Names[16];

// A base16 scheme has no bright forms of colors 1..6: each is made from
// its normal form, every beam a third of the way to 255 (rounded down).
void BrightenedFromNormal(Theme& theme);
