#include "host_programs/rgbtheme/formats.h"

const ThemeFormat ThemeFormats[] = {
    {"xresources", "X resources (xterm, urxvt)", ReadXresources, WriteXresources},
    {"kitty", "kitty.conf colors", ReadKitty, WriteKitty},
    {"alacritty", "alacritty TOML", ReadAlacritty, WriteAlacritty},
    {"foot", "foot.ini colors, the theme foot starts with", ReadFoot, WriteFoot},
    {"foot-dark", "foot.ini [colors-dark] or [colors] (import only)", ReadFootDark, nullptr},
    {"foot-light", "foot.ini [colors-light] (import only)", ReadFootLight, nullptr},
    {"windows-terminal", "Windows Terminal JSON scheme", ReadWindowsTerminal,
     WriteWindowsTerminal},
    {"iterm2", "iTerm2 .itermcolors property list (XML or binary)", ReadIterm2, WriteIterm2},
    {"linux-console", "Linux console palette (setvtrgb)", ReadConsolePalette,
     WriteConsolePalette},
    {"base16", "base16 scheme YAML (import only)", ReadBase16, nullptr},
    {"shell", "POSIX shell script that paints through OSC 4 (export only)", nullptr,
     WriteShellScript},
};
const size_t ThemeFormatCount = sizeof ThemeFormats / sizeof ThemeFormats[0];

const ThemeFormat* FormatNamed(std::string_view name) {
    for (const ThemeFormat& format : ThemeFormats)
        if (name == format.name) return &format;
    return nullptr;
}
