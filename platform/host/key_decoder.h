// Terminal input bytes to 16-bit BIOS key codes, as a pure function over
// tables of byte sequences, so that it runs without a terminal.
#pragma once
#include <stdint.h>

struct KeySequence {
    const char* bytes;  // NUL-terminated
    uint16_t code;
};

enum class DecodeStatus : uint8_t {
    Key,       // code holds the key; used bytes make it up
    Skipped,   // used bytes are a sequence or byte that gives no key
    NeedMore,  // the bytes so far may start a longer sequence
    Opened,    // used bytes open a terminal's answer that goes on: skip names how it ends
};

// A terminal's answer is never a key, however late it comes: a control
// string (OSC, DCS, APC, PM, SOS: ESC ] a color, ESC P ...) is skipped up
// to its BEL or ESC \ however long it is; a control sequence (ESC [ ...,
// the attributes answer among them) is an unknown sequence, skipped whole.
enum class Skip : uint8_t { None, ControlString };

struct DecodedKey {
    DecodeStatus status;
    uint16_t code;
    uint8_t used;
    Skip skip;  // for Opened
};

// Decodes the first key in bytes. finalBytes says that no more bytes follow
// soon (the escape delay has passed), so a lone ESC is the Esc key. The
// terminal's own sequences (from its terminfo entry) go before the built-in
// ones.
DecodedKey DecodeKey(const uint8_t* bytes, uint8_t count, bool finalBytes,
                     const KeySequence* terminalSequences, uint8_t terminalCount);

// Inside an answer being skipped: how many of the bytes belong to it; skip
// becomes None when they end it. A string's last ESC waits for its
// backslash.
uint8_t SkippedBytes(Skip& skip, const uint8_t* bytes, uint8_t count);
