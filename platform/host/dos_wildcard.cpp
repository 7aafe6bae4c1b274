#include "platform/host/dos_wildcard.h"

namespace {
struct Part {
    const char* chars;
    uint8_t length;
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Name and extension; without a dot the extension is empty.
void Split(const Text& text, Part& name, Part& extension) {
    uint8_t dot = text.length;
    for (uint8_t i = 0; i < text.length; ++i)
        if (text.chars[i] == '.') dot = i;
    name.chars = text.chars;
    name.length = dot;
    extension.chars = dot < text.length ? text.chars + dot + 1 : text.chars + text.length;
    extension.length = dot < text.length ? static_cast<uint8_t>(text.length - dot - 1) : 0;
}

bool PartMatches(const Part& part, const Part& mask) {
    uint8_t at = 0;
    for (uint8_t i = 0; i < mask.length; ++i) {
        const char m = mask.chars[i];
        if (m == '*') return true;
        if (m == '?') {
            if (at < part.length) ++at;
            continue;
        }
        if (at == part.length || Upper(part.chars[at]) != Upper(m)) return false;
        ++at;
    }
    return at == part.length;
}
}  // namespace

bool MatchesDosMask(const Text& name, const Text& mask) {
    Part name1, extension1, mask1, maskExtension;
    Split(name, name1, extension1);
    Split(mask, mask1, maskExtension);
    return PartMatches(name1, mask1) && PartMatches(extension1, maskExtension);
}
