// What the DOSBox harness's own DOS tools share: the words of the command
// tail, a number as decimal text, and writing a whole buffer to a new file.
#pragma once
#include <stdint.h>

#include "common/text.h"

struct AsciizName {
    char chars[256];
};

// The command tail from the PSP (at most 127 characters).
void ReadTail(Text& tail);
void ToAsciiz(const Text& text, AsciizName& name);
// The tail from the character after word `index` (counted from 0) to the
// end, leading blanks kept; empty when there are fewer words.
void TailAfterWord(const Text& tail, uint8_t index, Text& rest);
// Word `index` of the tail; false when there are fewer.
bool TailWord(const Text& tail, uint8_t index, Text& word);
void AppendDecimal(Text& text, uint16_t value);
// Creates the file and writes the bytes; returns 0 or the DOS error.
uint8_t WriteWholeFile(const Text& name, const void* bytes, uint16_t count);
