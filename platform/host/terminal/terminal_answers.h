// The colors a terminal tells in its answers to color queries
// (ESC ] 4 ; n ; rgb:R/G/B, ESC ] 10 ; rgb:..., ESC ] 11 ; rgb:...), each
// beam of one to four hex digits, as 8 bits per beam.
#pragma once
#include <stdint.h>

// The terminal's colors by the place this system gives them: ANSI colors
// 0..15, then the default foreground and background.
const int TerminalColorCount = 18;
const int ForegroundPlace = 16, BackgroundPlace = 17;

struct TerminalPalette {
    bool known[TerminalColorCount];
    uint8_t rgb[TerminalColorCount][3];
};

// The query for each place: ESC ] 4 ; n ; ? ST, ESC ] 10 ; ? ST, ESC ] 11 ; ? ST.
// Writes it into out (at least 16 bytes) and returns its length.
int ColorQuestion(int place, char* out);

// Reads the answer for the place from the bytes: false when none is there,
// it is not a well-formed rgb: value or it is not ended (ST, BEL or ESC).
bool FindColorAnswer(const char* bytes, int count, int place, uint8_t rgb[3]);
