#include "host_programs/rgbtheme/formats.h"

const ThemeFormat ThemeFormats[] = {
    {"xresources", "X resources (xterm, urxvt)", ReadXresources, WriteXresources, true},
    {"kitty", "kitty.conf colors", ReadKitty, WriteKitty, true},
    {"alacritty", "alacritty TOML", ReadAlacritty, WriteAlacritty, true},
    {"foot", "foot.ini colors, the theme foot starts with", ReadFoot, WriteFoot, true},
    {"foot-dark", "foot.ini [colors-dark] or [colors] (import only)", ReadFootDark, nullptr, false},
    {"foot-light", "foot.ini [colors-light] (import only)", ReadFootLight, nullptr, false},
    {"windows-terminal", "Windows Terminal JSON scheme", ReadWindowsTerminal,
     WriteWindowsTerminal, true},
    {"iterm2", "iTerm2 .itermcolors property list (XML or binary)", ReadIterm2, WriteIterm2, true},
    {"linux-console", "Linux console palette (setvtrgb)", ReadConsolePalette,
     WriteConsolePalette, true},
    {"wezterm", "WezTerm TOML color scheme", ReadWezterm, WriteWezterm, true},
    {"vscode", "VS Code settings.json terminal colors", ReadVscode, WriteVscode, true},
    {"gogh", "Gogh theme YAML", ReadGogh, WriteGogh, true},
    {"tilix", "Tilix JSON color scheme", ReadTilix, WriteTilix, true},
    {"ghostty", "Ghostty config or theme (palette = N=#rrggbb)", ReadGhostty, WriteGhostty, true},
    {"konsole", "Konsole .colorscheme", ReadKonsole, WriteKonsole, true},
    {"mintty", "mintty .minttyrc colors", ReadMintty, WriteMintty, true},
    {"putty", "PuTTY session colors, registry file", ReadPutty, WritePutty, true},
    {"windows-console", "Windows console ColorTable, registry file", ReadWindowsConsole,
     WriteWindowsConsole, true},
    {"base16", "base16 scheme YAML (brights made; no exact round trip)", ReadBase16, WriteBase16,
     false},
    {"base24", "base24 scheme YAML", ReadBase24, WriteBase24, true},
    {"gnome-terminal", "GNOME Terminal profile for dconf load (export only)", nullptr,
     WriteGnomeTerminal, false},
    {"dosbox-x", "DOSBox-X [ttf] colors line (export only)", nullptr, WriteDosboxX, false},
    {"linux-cmdline", "Linux kernel vt.default_* boot parameters (export only)", nullptr,
     WriteLinuxCmdline, false},
    {"shell", "POSIX shell script that paints through OSC 4 (export only)", nullptr,
     WriteShellScript, false},
};
const size_t ThemeFormatCount = sizeof ThemeFormats / sizeof ThemeFormats[0];

const ThemeFormat* FormatNamed(std::string_view name) {
    for (const ThemeFormat& format : ThemeFormats)
        if (name == format.name) return &format;
    return nullptr;
}
