#include "toolkit/file_list.h"

#include "platform/directory.h"
#include "toolkit/path_text.h"

namespace {
// Names are kept one after the other, each with its length first.
const uint16_t PoolSize = 6144;
char pool[PoolSize];
uint16_t poolUsed = 0;

struct Entry {
    uint16_t offset;
    uint8_t group;  // 0 "..", 1 directory, 2 file
};
Entry entries[FileListLimit];
uint16_t count = 0;

// DOS's search attributes besides the directory bit: read-only, hidden,
// system and archive (the volume label bit would find the label instead).
const uint8_t FileAttributes = 0x27;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Before(const Entry& a, const Entry& b) {
    if (a.group != b.group) return a.group < b.group;
    const uint8_t lengthA = static_cast<uint8_t>(pool[a.offset]);
    const uint8_t lengthB = static_cast<uint8_t>(pool[b.offset]);
    for (uint8_t i = 0; i < lengthA && i < lengthB; ++i) {
        const char x = Upper(pool[a.offset + 1 + i]);
        const char y = Upper(pool[b.offset + 1 + i]);
        if (x != y) return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    }
    return lengthA < lengthB;
}

void Add(const Text& name, uint8_t group) {
    if (count == FileListLimit || poolUsed + name.length + 1 > PoolSize) return;
    Entry entry = {poolUsed, group};
    pool[poolUsed++] = static_cast<char>(name.length);
    for (uint8_t i = 0; i < name.length; ++i) pool[poolUsed++] = name.chars[i];
    uint16_t at = count++;
    while (at > 0 && Before(entry, entries[at - 1])) {
        entries[at] = entries[at - 1];
        --at;
    }
    entries[at] = entry;
}
}  // namespace

uint16_t ListDirectory(const Text& directory, const Text& pattern, uint8_t attributes) {
    count = 0;
    poolUsed = 0;
    Text mask;
    ExpandPath(JoinPath(directory, pattern), mask);
    DirectoryEntry entry;
    for (bool found = FindFirst(mask, attributes & FileAttributes, entry); found; found = FindNext(entry))
        if ((entry.attribute & AttributeDirectory) == 0) Add(entry.name, 2);
    if (attributes & AttributeDirectory) {
        ExpandPath(JoinPath(directory, TextOf("*.*")), mask);
        for (bool found = FindFirst(mask, AttributeDirectory | (attributes & 0x06), entry); found;
             found = FindNext(entry)) {
            if ((entry.attribute & AttributeDirectory) == 0 || SameText(entry.name, ".")) continue;
            Add(entry.name, SameText(entry.name, "..") ? 0 : 1);
        }
    }
    return count;
}

uint16_t FileListCount() { return count; }

Text FileListName(uint16_t index) {
    Text name;
    name.length = static_cast<uint8_t>(pool[entries[index].offset]);
    for (uint8_t i = 0; i < name.length; ++i) name.chars[i] = pool[entries[index].offset + 1 + i];
    return name;
}

bool FileListIsDirectory(uint16_t index) { return entries[index].group != 2; }
