// Runs an editor in-process on a script of keys (the scripted key source),
// against the recorded video BIOS. Every time the program asks for a key,
// and every time it sounds or stops a tone or waits (this harness's own
// speaker), the harness records what the screen, the BIOS calls and the
// current file name are at that moment, so that a test can look at any
// point of the run, also at a message that is gone before the next key.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "base/key_codes.h"
#include "platform/host/adapter_model.h"

// Typed text, to be given its key codes (character and scan code) by the
// scripted key source.
std::vector<uint16_t> Typed(const std::string& text);
// count Backspaces: clears a field whose cursor is at its end.
std::vector<uint16_t> Erase(int count);

// What the program had done when it asked for a key or used the speaker.
struct Moment {
    enum Kind { Key, ToneOn, ToneOff, Wait } kind;
    uint16_t value;        // the key handed out, the frequency, the milliseconds
    std::vector<uint16_t> cells;  // row by row, as AllCells() gives them
    size_t biosCalls;      // palette service calls so far
    std::string fileName;  // the register file in hand
};

// A palette service call (AH = 10h, AL = 00h, 07h, 10h or 15h) as passed in.
struct BiosCall {
    uint16_t ax, bx, cx, dx;
};

struct EditorRun {
    int exitCode;
    std::vector<Moment> moments;
    std::vector<BiosCall> calls;  // palette service calls only, in order
    bool scriptOverrun;           // asked for more keys than the script held
    size_t keyReadsWithoutFrame;  // waits for a key on a screen not shown

    // The moment the program asked for key number n (0 = the first).
    const Moment& AtKey(size_t n) const;
    // The screen after the whole script: the moment it asked for one more.
    const Moment& AtEnd() const;
    // The tone moments, in order.
    std::vector<const Moment*> Tones() const;
    // Palette service calls made between two moments.
    std::vector<BiosCall> CallsBetween(const Moment& from, const Moment& to) const;
};

// Runs RunEditor() on the keys; Esc is appended, and after it the harness
// hands out Esc for any further request (and marks the overrun).
EditorRun RunEditorWith(const std::vector<uint16_t>& keys);

// Joins key lists.
std::vector<uint16_t> Keys(std::initializer_list<std::vector<uint16_t>> parts);

// A fresh recorded adapter: power-on VGA.
AdapterState& FreshAdapter();

// Cell helpers over a moment, rows and columns counted from 1.
uint16_t CellOf(const Moment& m, int row, int column);
uint8_t CharOf(const Moment& m, int row, int column);
uint8_t AttributeOf(const Moment& m, int row, int column);
std::string CharsOf(const Moment& m, int row, int column, int count);
// Cells that differ between two moments, as "row,column" strings.
std::vector<std::string> ChangedCells(const Moment& a, const Moment& b);
