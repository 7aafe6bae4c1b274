#include "platform/host/terminal/konsole_scheme.h"

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/host/terminal/private_file.h"

namespace {

const char Prefix[] = "textpal-";
const char Suffix[] = ".colorscheme";

bool Folder(char* folder, size_t size) {
    const char* data = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    int length = -1;
    if (data != nullptr && data[0] == '/') length = snprintf(folder, size, "%s/konsole", data);
    else if (home != nullptr && home[0] != '\0') length = snprintf(folder, size, "%s/.local/share/konsole", home);
    return length > 0 && static_cast<size_t>(length) < size;
}

int Entry(char* out, size_t size, const char* section, const uint8_t rgb[3]) {
    return snprintf(out, size, "[%s]\nColor=%u,%u,%u\n\n", section, rgb[0], rgb[1], rgb[2]);
}

// Konsole's sections for a place: its normal, intense and faint forms take
// the same color, as the PC shows one color per text color.
int Sections(char* out, size_t size, const char* name, const uint8_t rgb[3]) {
    static const char* const forms[] = {"", "Intense", "Faint"};
    int length = 0;
    for (const char* form : forms) {
        char section[32];
        (void)snprintf(section, sizeof section, "%s%s", name, form);
        length += Entry(out + length, size - static_cast<size_t>(length), section, rgb);
    }
    return length;
}

int Scheme(const TerminalPalette& palette, const char* name, char* out, size_t size) {
    int length = snprintf(out, size, "[General]\nDescription=%s\nOpacity=1\n\n", name);
    length += Sections(out + length, size - static_cast<size_t>(length), "Background", palette.rgb[BackgroundPlace]);
    length += Sections(out + length, size - static_cast<size_t>(length), "Foreground", palette.rgb[ForegroundPlace]);
    // Konsole's Color0..7 are ANSI 0..7, their intense forms ANSI 8..15.
    for (int n = 0; n < 8; ++n) {
        char color[16];
        (void)snprintf(color, sizeof color, "Color%d", n);
        length += Entry(out + length, size - static_cast<size_t>(length), color, palette.rgb[n]);
        (void)snprintf(color, sizeof color, "Color%dIntense", n);
        length += Entry(out + length, size - static_cast<size_t>(length), color, palette.rgb[n + 8]);
        (void)snprintf(color, sizeof color, "Color%dFaint", n);
        length += Entry(out + length, size - static_cast<size_t>(length), color, palette.rgb[n]);
    }
    return length;
}

// Removes the schemes this system wrote before, but the one just written.
void RemoveOthers(const char* folder, const char* keep) {
    DIR* directory = opendir(folder);
    if (directory == nullptr) return;
    while (const dirent* entry = readdir(directory)) {
        const char* name = entry->d_name;
        const size_t length = strlen(name);
        if (strncmp(name, Prefix, sizeof Prefix - 1) != 0 || length != sizeof Prefix - 1 + 16 + sizeof Suffix - 1 ||
            strcmp(name + length - (sizeof Suffix - 1), Suffix) != 0 || strcmp(name, keep) == 0)
            continue;
        char path[4096];
        if (snprintf(path, sizeof path, "%s/%s", folder, name) < static_cast<int>(sizeof path)) unlink(path);
    }
    closedir(directory);
}

// The value of key in [section] of an INI file, cut at its line's end;
// false when the file or the key is not there or the value is not a plain
// name (no control character, as it goes into an escape sequence).
bool IniValue(const char* path, const char* section, const char* key, char* value, size_t size) {
    char text[16384];
    const long got = ReadRegularFile(path, text, sizeof text - 1);
    if (got < 0) return false;
    text[got] = '\0';
    bool inSection = false;
    for (char* line = text; line != nullptr && *line != '\0';) {
        char* next = strchr(line, '\n');
        if (next != nullptr) *next++ = '\0';
        const size_t keyLength = strlen(key);
        if (line[0] == '[') {
            inSection = strncmp(line + 1, section, strlen(section)) == 0 && line[1 + strlen(section)] == ']';
        } else if (inSection && strncmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
            const char* found = line + keyLength + 1;
            const size_t length = strlen(found);
            if (length == 0 || length >= size) return false;
            for (size_t i = 0; i < length; ++i)
                if (static_cast<unsigned char>(found[i]) < 0x20 || found[i] == 0x7F) return false;
            memcpy(value, found, length + 1);
            return true;
        }
        line = next;
    }
    return false;
}

bool ConfigFile(const char* name, char* path, size_t size) {
    const char* config = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    int length = -1;
    if (config != nullptr && config[0] == '/') length = snprintf(path, size, "%s/%s", config, name);
    else if (home != nullptr && home[0] != '\0') length = snprintf(path, size, "%s/.config/%s", home, name);
    return length > 0 && static_cast<size_t>(length) < size;
}

// The default profile's color scheme: the profile is the user's or the
// system's (a name with a slash is neither).
bool ProfileScheme(char* scheme, size_t size) {
    char path[4096], profile[256], folder[4000];
    if (!ConfigFile("konsolerc", path, sizeof path) ||
        !IniValue(path, "Desktop Entry", "DefaultProfile", profile, sizeof profile) || strchr(profile, '/') != nullptr)
        return false;
    const char* const system[] = {"/usr/share/konsole", "/usr/local/share/konsole"};
    if (Folder(folder, sizeof folder) && snprintf(path, sizeof path, "%s/%s", folder, profile) < static_cast<int>(sizeof path) &&
        IniValue(path, "Appearance", "ColorScheme", scheme, size))
        return true;
    for (const char* place : system)
        if (snprintf(path, sizeof path, "%s/%s", place, profile) < static_cast<int>(sizeof path) &&
            IniValue(path, "Appearance", "ColorScheme", scheme, size))
            return true;
    return false;
}

}  // namespace

int KonsoleProfileSequence(char* out) {
    char scheme[128];
    if (!ProfileScheme(scheme, sizeof scheme)) strcpy(scheme, "Breeze");
    return sprintf(out, "\033]50;ColorScheme=%s\a", scheme);
}

int KonsoleSchemeSequence(const TerminalPalette& palette, char* out) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const auto& rgb : palette.rgb)
        for (int beam = 0; beam < 3; ++beam) hash = (hash ^ rgb[beam]) * 0x100000001B3ull;
    char name[40], file[64], folder[4000], path[4096];
    (void)snprintf(name, sizeof name, "%s%016llx", Prefix, static_cast<unsigned long long>(hash));
    (void)snprintf(file, sizeof file, "%s%s", name, Suffix);
    if (!Folder(folder, sizeof folder) || snprintf(path, sizeof path, "%s/%s", folder, file) >= static_cast<int>(sizeof path))
        return 0;
    char text[4096];
    const int length = Scheme(palette, name, text, sizeof text);
    if (!MakeFoldersAbove(path) || !ReplaceFile(path, text, static_cast<size_t>(length))) return 0;
    RemoveOthers(folder, file);
    return sprintf(out, "\033]50;ColorScheme=%s\a", name);
}
