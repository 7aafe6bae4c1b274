#include "platform/host/terminal/own_colors.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/host/adapter_store.h"
#include "platform/host/terminal/private_file.h"

namespace {

const char Magic[4] = {'T', 'P', 'O', 'C'};
const size_t FileSize = sizeof Magic + TerminalColorCount * 4;

uint64_t Digest(uint64_t hash, const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) hash = (hash ^ static_cast<uint8_t>(*text)) * 0x100000001B3ull;
    return (hash ^ '|') * 0x100000001B3ull;
}

// The controlling terminal's device number, as the kernel gives it in
// /proc/self/stat (its seventh field, after the name in parentheses):
// /dev/tty itself names no device.
bool ControllingDevice(char* device, size_t size) {
    char stat[1024];
    const long got = ReadRegularFile("/proc/self/stat", stat, sizeof stat - 1);
    if (got <= 0) return false;
    stat[got] = '\0';
    const char* at = strrchr(stat, ')');
    for (int field = 0; at != nullptr && field < 5; ++field) at = strchr(at + 1, ' ');
    if (at == nullptr) return false;
    const size_t length = strcspn(at + 1, " ");
    if (length == 0 || length >= size) return false;
    memcpy(device, at + 1, length);
    device[length] = '\0';
    return strcmp(device, "0") != 0;
}

}  // namespace

bool OwnColorsPath(char* path, unsigned long size) {
    char state[4096], device[32];
    AdapterStatePath(state, sizeof state);
    char* slash = strrchr(state, '/');
    if (slash == nullptr || !ControllingDevice(device, sizeof device)) return false;
    *slash = '\0';
    uint64_t hash = 0xCBF29CE484222325ull;
    hash = Digest(hash, device);
    hash = Digest(hash, getenv("WINDOWID"));
    const int length = snprintf(path, size, "%s/terminal-%016llx", state, static_cast<unsigned long long>(hash));
    return length > 0 && static_cast<unsigned long>(length) < size;
}

bool ReadOwnColors(const char* path, TerminalPalette& palette) {
    uint8_t bytes[FileSize + 1];
    if (ReadRegularFile(path, bytes, sizeof bytes) != static_cast<long>(FileSize)) return false;
    if (memcmp(bytes, Magic, sizeof Magic) != 0) return false;
    const uint8_t* at = bytes + sizeof Magic;
    for (int place = 0; place < TerminalColorCount; ++place, at += 4) {
        if (at[0] > 1) return false;
        palette.known[place] = at[0] == 1;
        memcpy(palette.rgb[place], at + 1, 3);
    }
    return true;
}

bool KeepOwnColors(const char* path, const TerminalPalette& palette) {
    uint8_t bytes[FileSize];
    memcpy(bytes, Magic, sizeof Magic);
    uint8_t* at = bytes + sizeof Magic;
    for (int place = 0; place < TerminalColorCount; ++place, at += 4) {
        at[0] = palette.known[place] ? 1 : 0;
        memcpy(at + 1, palette.rgb[place], 3);
    }
    return MakeFoldersAbove(path) && ReplaceFile(path, bytes, sizeof bytes);
}
