#include "platform/host/terminal/terminal_answers.h"

#include <stdio.h>
#include <string.h>

namespace {

int Introducer(int place, char* out) {
    if (place == ForegroundPlace) return sprintf(out, "\033]10;");
    if (place == BackgroundPlace) return sprintf(out, "\033]11;");
    return sprintf(out, "\033]4;%d;", place);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One beam of one to four digits, scaled to 8 bits; false if malformed.
bool Beam(const char*& at, const char* end, uint8_t& beam) {
    unsigned value = 0, digits = 0;
    while (at < end && HexDigit(*at) >= 0 && digits < 5) {
        value = value * 16 + static_cast<unsigned>(HexDigit(*at++));
        ++digits;
    }
    if (digits == 0 || digits > 4) return false;
    const unsigned top = (1u << (4 * digits)) - 1;
    beam = static_cast<uint8_t>((value * 255 + top / 2) / top);
    return true;
}

}  // namespace

int ColorQuestion(int place, char* out) {
    const int length = Introducer(place, out);
    return length + sprintf(out + length, "?\033\\");
}

bool FindColorAnswer(const char* bytes, int count, int place, uint8_t rgb[3]) {
    char start[16];
    const int length = Introducer(place, start);
    const char* end = bytes + count;
    for (const char* at = bytes; at + length <= end; ++at) {
        if (memcmp(at, start, static_cast<size_t>(length)) != 0) continue;
        const char* value = at + length;
        if (end - value < 4 || memcmp(value, "rgb:", 4) != 0) continue;
        value += 4;
        bool good = true;
        for (int beam = 0; beam < 3 && good; ++beam) {
            good = Beam(value, end, rgb[beam]);
            if (good && beam < 2) good = value < end && *value++ == '/';
        }
        // Whole only when ended: by ST or BEL, or (urxvt) a lone ESC.
        if (good && value < end && (*value == '\033' || *value == '\a')) return true;
    }
    return false;
}
