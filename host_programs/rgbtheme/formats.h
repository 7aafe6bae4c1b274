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
    // Whether what write makes, read gives back color for color; base16
    // has no bright colors of its own.
    bool exact;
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
std::string WriteBase16(const Theme& theme);
Theme ReadBase24(const std::string& text);
std::string WriteBase24(const Theme& theme);
Theme ReadWezterm(const std::string& text);
std::string WriteWezterm(const Theme& theme);
Theme ReadVscode(const std::string& text);
std::string WriteVscode(const Theme& theme);
Theme ReadGogh(const std::string& text);
std::string WriteGogh(const Theme& theme);
Theme ReadTilix(const std::string& text);
std::string WriteTilix(const Theme& theme);
std::string WriteShellScript(const Theme& theme);
Theme ReadGhostty(const std::string& text);
std::string WriteGhostty(const Theme& theme);
Theme ReadKonsole(const std::string& text);
std::string WriteKonsole(const Theme& theme);
Theme ReadMintty(const std::string& text);
std::string WriteMintty(const Theme& theme);
Theme ReadPutty(const std::string& text);
std::string WritePutty(const Theme& theme);
Theme ReadWindowsConsole(const std::string& text);
std::string WriteWindowsConsole(const Theme& theme);
std::string WriteGnomeTerminal(const Theme& theme);
std::string WriteDosboxX(const Theme& theme);
std::string WriteLinuxCmdline(const Theme& theme);
