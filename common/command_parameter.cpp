#include "common/command_parameter.h"

static bool IsSeparator(char c) { return static_cast<uint8_t>(c) <= 0x20; }

bool CommandParameter(const Text& tail, uint8_t index, Text& param) {
    param.length = 0;
    uint8_t i = 0;
    for (;;) {
        while (i < tail.length && IsSeparator(tail.chars[i])) ++i;
        if (i == tail.length) return false;
        if (index == 0) break;
        while (i < tail.length && !IsSeparator(tail.chars[i])) ++i;
        --index;
    }
    while (i < tail.length && !IsSeparator(tail.chars[i])) AppendChar(param, tail.chars[i++]);
    return true;
}
