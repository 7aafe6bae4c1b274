// What the DOSBox harness's own DOS tools share: the words of the command
// tail, a number as decimal text, writing a whole buffer to a new file,
// running a program, and a snapshot of the adapter and the text screen.
#pragma once
#include <stdint.h>

#include "base/text.h"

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

// An interrupt vector, for a stand-in that goes before DOS or the BIOS:
// GetVector keeps it in `kept` (offset, segment), SetVector sets it.
void GetVector(uint8_t vector, uint16_t kept[2]);
void SetVector(uint8_t vector, uint16_t offset, uint16_t segment);

// Runs program (a full name with its extension) through DOS EXEC with the
// parameters as its command tail, after giving back the memory beyond this
// segment. False, with the DOS error, when it could not start.
bool RunProgram(const Text& program, const Text& parameters, uint16_t& error);

// The adapter as the video BIOS reports it (palette registers by AX 1007h,
// color registers as red, green, blue by AX 1015h) and the text screen at
// B800:0000 (B000:0000 in text mode 7) as character and attribute pairs:
// 4784 bytes.
struct AdapterSnapshot {
    uint8_t palette[16];
    uint8_t colors[256][3];
    uint8_t screen[4000];
};
void TakeAdapterSnapshot(AdapterSnapshot& snapshot);
