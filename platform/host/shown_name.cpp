// Names wider than the picker's column, cut so that each can still be told
// from the names beside it: the start and the end around the mark, the end
// getting most of the room (where names share their start they differ
// mostly at the end, and the extension stays); when a neighbour would
// look the same so, the start grows until it differs.
#include "platform/directory.h"

namespace {
// Where a name was cut: », CP437 0xAF.
const char CutMark = static_cast<char>(0xAF);
// The start a cut keeps first; the rest of the width is the name's end.
const uint8_t StartKept = 4;

uint8_t SharedStart(const Text& a, const Text& b) {
    uint8_t shared = 0;
    while (shared < a.length && shared < b.length && a.chars[shared] == b.chars[shared]) ++shared;
    return shared;
}

uint8_t SharedEnd(const Text& a, const Text& b) {
    uint8_t shared = 0;
    while (shared < a.length && shared < b.length &&
           a.chars[a.length - 1 - shared] == b.chars[b.length - 1 - shared])
        ++shared;
    return shared;
}

// Whether the name cut to start characters, the mark and the rest of the
// width from its end differs from the neighbour as shown. A neighbour that
// fits is shown whole, without the mark; one cut elsewhere has its mark
// elsewhere; one cut at the same place differs where the name does.
bool ToldApart(const Text& name, const Text& neighbour, uint8_t start, uint8_t width) {
    if (neighbour.length <= width) return true;
    return SharedStart(name, neighbour) < start || SharedEnd(name, neighbour) < width - 1 - start;
}
}  // namespace

Text ShownName(const Text& name, const Text& before, const Text& after, uint8_t width) {
    if (name.length <= width) return name;
    const uint8_t room = static_cast<uint8_t>(width - 1);
    // The starts tried: the usual one, longer ones, then shorter ones.
    const uint8_t usual = StartKept < room ? StartKept : static_cast<uint8_t>(room - 1);
    uint8_t start = usual;
    for (uint8_t tried = 0; tried + 1 < room; ++tried) {
        const uint8_t candidate = static_cast<uint8_t>(tried < room - usual ? usual + tried : room - 1 - tried);
        if (ToldApart(name, before, candidate, width) && ToldApart(name, after, candidate, width)) {
            start = candidate;
            break;
        }
    }
    Text cut;
    cut.length = 0;
    for (uint8_t i = 0; i < start; ++i) AppendChar(cut, name.chars[i]);
    AppendChar(cut, CutMark);
    for (uint8_t i = static_cast<uint8_t>(name.length - (room - start)); i < name.length; ++i)
        AppendChar(cut, name.chars[i]);
    return cut;
}
