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
};

struct DecodedKey {
    DecodeStatus status;
    uint16_t code;
    uint8_t used;
};

// Decodes the first key in bytes. finalBytes says that no more bytes follow
// soon (the escape delay has passed), so a lone ESC is the Esc key. The
// terminal's own sequences (from its terminfo entry) go before the built-in
// ones.
DecodedKey DecodeKey(const uint8_t* bytes, uint8_t count, bool finalBytes,
                     const KeySequence* terminalSequences, uint8_t terminalCount);
