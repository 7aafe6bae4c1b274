// The Unicode character that shows each code of the PC's character set
// (code page 437) on the terminal.
#pragma once
#include <stdint.h>

extern const uint16_t Cp437Glyphs[256];
