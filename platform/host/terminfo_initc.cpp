#include "platform/host/terminfo_initc.h"

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

const int InitcIndex = 299;  // its place among the string capabilities
const int ColorsIndex = 13;  // max_colors among the numbers
const uint16_t LegacyMagic = 0432;
const uint16_t WideNumbersMagic = 01036;

// Where Debian's ncurses looks after TERMINFO, ~/.terminfo and TERMINFO_DIRS.
const char* const SystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// Reads the entry in folder, under its first letter or, on file systems
// that ignore case, the letter's hex code.
ssize_t ReadEntry(const char* folder, const char* term, uint8_t* buffer, size_t size) {
    if (folder == nullptr || folder[0] == '\0') return -1;
    char path[4096];
    for (int form = 0; form < 2; ++form) {
        int length = form == 0 ? snprintf(path, sizeof path, "%s/%c/%s", folder, term[0], term)
                               : snprintf(path, sizeof path, "%s/%02x/%s", folder, term[0], term);
        if (length < 0 || static_cast<size_t>(length) >= sizeof path) continue;
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ssize_t got = read(fd, buffer, size);
        close(fd);
        if (got > 0) return got;
    }
    return -1;
}

ssize_t FindEntry(const char* term, uint8_t* buffer, size_t size) {
    ssize_t got = ReadEntry(getenv("TERMINFO"), term, buffer, size);
    const char* home = getenv("HOME");
    if (got < 0 && home != nullptr) {
        char folder[4096];
        if (snprintf(folder, sizeof folder, "%s/.terminfo", home) < static_cast<int>(sizeof folder))
            got = ReadEntry(folder, term, buffer, size);
    }
    const char* dirs = getenv("TERMINFO_DIRS");
    while (got < 0 && dirs != nullptr && *dirs != '\0') {
        char folder[4096];
        size_t length = strcspn(dirs, ":");
        if (length < sizeof folder) {
            memcpy(folder, dirs, length);
            folder[length] = '\0';
            got = ReadEntry(folder, term, buffer, size);
        }
        dirs += length + (dirs[length] == ':' ? 1 : 0);
    }
    for (const char* folder : SystemFolders)
        if (got < 0) got = ReadEntry(folder, term, buffer, size);
    return got;
}

struct KnownEntry {
    bool known;
    bool hasInitc;
    char term[256];
    char initc[256];
};
KnownEntry knownEntry;

EntryLookup CopyInitc(const char* text, size_t textLength, char* initc, size_t size) {
    if (size == 0) return EntryLookup::HasInitc;
    size_t copied = textLength < size - 1 ? textLength : size - 1;
    memcpy(initc, text, copied);
    initc[copied] = '\0';
    return EntryLookup::HasInitc;
}

// Where a compiled entry keeps its parts.
struct Entry {
    uint8_t bytes[32768];
    size_t length;
    bool wideNumbers;
    size_t numbersAt, numberCount, stringsAt, stringCount, tableAt, tableSize;
};

bool LoadEntry(const char* term, Entry& entry) {
    if (term == nullptr || term[0] == '\0' || strchr(term, '/') != nullptr) return false;
    ssize_t got = FindEntry(term, entry.bytes, sizeof entry.bytes);
    if (got < 12) return false;
    entry.length = static_cast<size_t>(got);
    uint16_t magic = Word(entry.bytes);
    if (magic != LegacyMagic && magic != WideNumbersMagic) return false;
    entry.wideNumbers = magic == WideNumbersMagic;
    size_t names = Word(entry.bytes + 2), bools = Word(entry.bytes + 4);
    entry.numberCount = Word(entry.bytes + 6);
    entry.stringCount = Word(entry.bytes + 8);
    entry.tableSize = Word(entry.bytes + 10);
    size_t at = 12 + names + bools;
    at += at & 1;
    entry.numbersAt = at;
    at += entry.numberCount * (entry.wideNumbers ? 4 : 2);
    entry.stringsAt = at;
    entry.tableAt = at + entry.stringCount * 2;
    return entry.tableAt + entry.tableSize <= entry.length;
}

}  // namespace

void KnowEntryInitc(const char* term, const char* initc) {
    knownEntry.known = snprintf(knownEntry.term, sizeof knownEntry.term, "%s", term) < static_cast<int>(sizeof knownEntry.term);
    knownEntry.hasInitc = initc != nullptr;
    (void)snprintf(knownEntry.initc, sizeof knownEntry.initc, "%s", initc == nullptr ? "" : initc);
}

EntryLookup FindInitc(const char* term, char* initc, size_t size) {
    // A name with a slash would reach outside the terminfo folders.
    if (term == nullptr || term[0] == '\0' || strchr(term, '/') != nullptr) return EntryLookup::NoEntry;
    if (knownEntry.known && strcmp(term, knownEntry.term) == 0) {
        if (!knownEntry.hasInitc) return EntryLookup::NoInitc;
        return CopyInitc(knownEntry.initc, strlen(knownEntry.initc), initc, size);
    }
    static Entry entry;
    if (!LoadEntry(term, entry)) return EntryLookup::NoEntry;
    if (InitcIndex >= static_cast<int>(entry.stringCount)) return EntryLookup::NoInitc;
    uint16_t offset = Word(entry.bytes + entry.stringsAt + InitcIndex * 2);
    // 0FFFFh absent, 0FFFEh cancelled.
    if (offset >= 0xFFFE || offset >= entry.tableSize) return EntryLookup::NoInitc;
    const char* text = reinterpret_cast<const char*>(entry.bytes + entry.tableAt + offset);
    size_t textLength = strnlen(text, entry.tableSize - offset);
    if (textLength == entry.tableSize - offset) return EntryLookup::NoInitc;
    return CopyInitc(text, textLength, initc, size);
}

int FindColors(const char* term) {
    static Entry entry;
    if (!LoadEntry(term, entry)) return -1;
    if (ColorsIndex >= static_cast<int>(entry.numberCount)) return 0;
    const uint8_t* at = entry.bytes + entry.numbersAt + ColorsIndex * (entry.wideNumbers ? 4 : 2);
    const long value = entry.wideNumbers ? static_cast<long>(static_cast<uint32_t>(Word(at) | Word(at + 2) << 16))
                                         : static_cast<int16_t>(Word(at));
    return value < 0 ? 0 : static_cast<int>(value);
}
