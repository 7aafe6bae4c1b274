// The theme formats rgbtheme knows, each read and written by its own file.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host_programs/rgbtheme/theme.h"

struct ThemeFormat {
    const char* name;   // as --format and export name it
    const char* title;  // what it is, for --help
    Theme (*read)(const std::string& text);    // nullptr: export only
    std::string (*write)(const Theme& theme);  // nullptr: import only
};

extern const ThemeFormat ThemeFormats[];
extern const size_t ThemeFormatCount;
// nullptr for a name no format has.
const ThemeFormat* FormatNamed(std::string_view name);

// Each reader throws a Refusal for a file that does not parse, lacks one
// of the sixteen colors or holds a value that is not a color. The default
// foreground and background a writer puts in are ANSI white and black,
// the text colors 7 and 0 that the host paints them with.
Theme ReadXresources(const std::string& text);
std::string WriteXresources(const Theme& theme);
Theme ReadKitty(const std::string& text);
std::string WriteKitty(const Theme& theme);
Theme ReadAlacritty(const std::string& text);
std::string WriteAlacritty(const Theme& theme);
Theme ReadFoot(const std::string& text);
Theme ReadFootDark(const std::string& text);
Theme ReadFootLight(const std::string& text);
std::string WriteFoot(const Theme& theme);
Theme ReadWindowsTerminal(const std::string& text);
std::string WriteWindowsTerminal(const Theme& theme);
Theme ReadIterm2(const std::string& text);
std::string WriteIterm2(const Theme& theme);
Theme ReadConsolePalette(const std::string& text);
std::string WriteConsolePalette(const Theme& theme);
Theme ReadBase16(const std::string& text);
std::string WriteShellScript(const Theme& theme);
