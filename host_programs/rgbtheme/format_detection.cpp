#include "host_programs/rgbtheme/format_detection.h"

#include <string_view>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/plist_reader.h"
#include "host_programs/rgbtheme/text_lines.h"

namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool WordChar(char c) {
    return Digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::string_view SkipSpace(std::string_view text) {
    while (!text.empty() && Space(text[0])) text.remove_prefix(1);
    return text;
}

bool Takes(std::string_view& text, std::string_view start) {
    if (text.substr(0, start.size()) != start) return false;
    text.remove_prefix(start.size());
    return true;
}

size_t Digits(std::string_view& text) {
    size_t count = 0;
    while (count < text.size() && Digit(text[count])) ++count;
    text.remove_prefix(count);
    return count;
}

// Each mark looks at one line (without its "\n"), with the blanks at its
// start taken off where the format allows them.

bool PlistLine(std::string_view line) {
    line = SkipSpace(line);
    for (std::string_view start : {"<?xml", "<!DOCTYPE plist", "<plist"}) {
        std::string_view rest = line;
        if (Takes(rest, start) && (rest.empty() || !WordChar(rest[0])))
            return true;
    }
    return false;
}

bool JsonLine(std::string_view line) { return SkipSpace(line).substr(0, 1) == "{"; }

bool ShebangLine(std::string_view line) { return line.substr(0, 2) == "#!"; }

bool Base16Line(std::string_view line) {
    line = SkipSpace(line);
    if (!Takes(line, "base0") || line.empty() || HexDigitValue(line[0]) < 0) return false;
    return SkipSpace(line.substr(1)).substr(0, 1) == ":";
}

bool AlacrittyLine(std::string_view line) {
    line = SkipSpace(line);
    if (!Takes(line, "[")) return false;
    line = SkipSpace(line);
    if (!Takes(line, "colors.")) return false;
    if (!Takes(line, "normal") && !Takes(line, "bright") && !Takes(line, "primary")) return false;
    return SkipSpace(line).substr(0, 1) == "]";
}

bool FootLine(std::string_view line) {
    line = SkipSpace(line);
    for (std::string_view section : {"[colors]", "[colors-dark]", "[colors-light]", "[colors2]"}) {
        std::string_view rest = line;
        if (Takes(rest, section) && SkipSpace(rest).empty()) return true;
    }
    return false;
}

bool XresourcesLine(std::string_view line) {
    line = SkipSpace(line);
    // A resource name (no "!", "#", blank or ":") whose last part is colorN.
    size_t end = 0;
    while (end < line.size() && line[end] != '!' && line[end] != '#' && line[end] != ':' &&
           !Space(line[end]) && line[end] != '\n')
        ++end;
    std::string_view name = line.substr(0, end), rest = line.substr(end);
    for (size_t at = name.find("color"); at != std::string_view::npos; at = name.find("color", at + 1)) {
        if (at == 0 || (name[at - 1] != '*' && name[at - 1] != '.')) continue;
        std::string_view number = name.substr(at + 5);
        if (Digits(number) > 0 && number.empty()) return SkipSpace(rest).substr(0, 1) == ":";
    }
    return false;
}

bool KittyLine(std::string_view line) {
    line = SkipSpace(line);
    if (!Takes(line, "color") || Digits(line) == 0 || line.empty() || !Space(line[0])) return false;
    return !SkipSpace(line).empty();
}

bool ConsoleDecimalLine(std::string_view line) {
    line = SkipSpace(line);
    for (int n = 0; n < 16; ++n) {
        if (n > 0 && !Takes(line = SkipSpace(line), ",")) return false;
        line = SkipSpace(line);
        if (Digits(line) == 0) return false;
    }
    return SkipSpace(line).empty();
}

bool ConsoleHexLine(std::string_view line) {
    if (!Takes(line, "#") || line.size() < 6) return false;
    for (int i = 0; i < 6; ++i)
        if (HexDigitValue(line[i]) < 0) return false;
    return SkipSpace(line.substr(6)).empty();
}

bool Base24Line(std::string_view line) {
    line = SkipSpace(line);
    if (!Takes(line, "base1") || line.empty() || line[0] < '0' || line[0] > '7') return false;
    return SkipSpace(line.substr(1)).substr(0, 1) == ":";
}

// "NAME = VALUE" with blanks allowed around the "=": what follows it.
bool TakesSetting(std::string_view& line, std::string_view name) {
    line = SkipSpace(line);
    if (!Takes(line, name)) return false;
    line = SkipSpace(line);
    if (!Takes(line, "=")) return false;
    line = SkipSpace(line);
    return true;
}

bool GhosttyLine(std::string_view line) {
    if (!TakesSetting(line, "palette") || Digits(line) == 0) return false;
    return SkipSpace(line).substr(0, 1) == "=";
}

bool KonsoleLine(std::string_view line) {
    line = SkipSpace(line);
    if (!Takes(line, "[Color") || line.empty() || line[0] < '0' || line[0] > '7') return false;
    line.remove_prefix(1);
    (void)Takes(line, "Intense");
    return Takes(line, "]") && SkipSpace(line).empty();
}

bool MinttyLine(std::string_view line) {
    line = SkipSpace(line);
    std::string lower;
    for (char c : line.substr(0, 12)) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (std::string_view name : {"boldblack", "boldred", "boldgreen", "boldyellow", "boldblue",
                                  "boldmagenta", "boldcyan", "boldwhite"}) {
        std::string_view rest = lower;
        if (Takes(rest, name) && SkipSpace(line.substr(name.size())).substr(0, 1) == "=") return true;
    }
    return false;
}

// A registry value line: "NAME" followed by digits, then "=".
bool RegistryLine(std::string_view line, std::string_view name) {
    line = SkipSpace(line);
    if (!Takes(line, "\"") || !Takes(line, name) || Digits(line) == 0 || !Takes(line, "\"")) return false;
    return SkipSpace(line).substr(0, 1) == "=";
}

bool PuttyLine(std::string_view line) { return RegistryLine(line, "Colour"); }
bool WindowsConsoleLine(std::string_view line) { return RegistryLine(line, "ColorTable"); }

bool GnomeTerminalLine(std::string_view line) {
    return TakesSetting(line, "palette") && line.substr(0, 1) == "[";
}

bool DosboxXLine(std::string_view line) {
    line = SkipSpace(line);
    return Takes(line, "[ttf]") && SkipSpace(line).empty();
}

bool KernelCmdlineLine(std::string_view line) {
    return line.find("vt.default_red=") != std::string_view::npos ||
           line.find("vt.default_grn=") != std::string_view::npos ||
           line.find("vt.default_blu=") != std::string_view::npos;
}

bool WeztermLine(std::string_view line) {
    std::string_view rest = line;
    return (TakesSetting(line, "ansi") && line.substr(0, 1) == "[") ||
           (TakesSetting(rest, "brights") && rest.substr(0, 1) == "[");
}

// A JSON member line: the key in quotes, then ":".
bool JsonKeyLine(std::string_view line, std::string_view key) {
    line = SkipSpace(line);
    return Takes(line, key) && SkipSpace(line).substr(0, 1) == ":";
}

bool VscodeLine(std::string_view line) {
    line = SkipSpace(line);
    return Takes(line, "\"terminal.ansi");
}

bool TilixLine(std::string_view line) { return JsonKeyLine(line, "\"palette\""); }

bool GoghLine(std::string_view line) {
    line = SkipSpace(line);
    if (!Takes(line, "color_") || Digits(line) != 2) return false;
    return SkipSpace(line).substr(0, 1) == ":";
}

// A format is recognised by a line that only its files have, or by one
// that tells it from a format whose lines its files hold too (over: that
// format's name).
const struct Mark {
    const char* format;
    bool (*shows)(std::string_view line);
    const char* over;
} Marks[] = {
    {"iterm2", PlistLine, nullptr},
    {"windows-terminal", JsonLine, nullptr},
    {"shell", ShebangLine, nullptr},
    {"base16", Base16Line, nullptr},
    {"base24", Base24Line, "base16"},
    {"alacritty", AlacrittyLine, nullptr},
    {"foot", FootLine, nullptr},
    {"xresources", XresourcesLine, nullptr},
    {"kitty", KittyLine, nullptr},
    {"linux-console", ConsoleDecimalLine, nullptr},
    {"linux-console", ConsoleHexLine, nullptr},
    {"ghostty", GhosttyLine, nullptr},
    {"konsole", KonsoleLine, nullptr},
    {"mintty", MinttyLine, nullptr},
    {"putty", PuttyLine, nullptr},
    {"windows-console", WindowsConsoleLine, nullptr},
    {"gnome-terminal", GnomeTerminalLine, nullptr},
    {"dosbox-x", DosboxXLine, nullptr},
    {"linux-cmdline", KernelCmdlineLine, nullptr},
    {"wezterm", WeztermLine, "foot"},
    {"vscode", VscodeLine, "windows-terminal"},
    {"tilix", TilixLine, "windows-terminal"},
    {"gogh", GoghLine, nullptr},
};

bool Shows(std::string_view text, bool (*shows)(std::string_view)) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (shows(text.substr(0, end))) return true;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

const ThemeFormat& DetectedFormat(const std::string& bytes) {
    // A binary property list has no lines to look at: its start says it.
    if (IsBinaryPlist(bytes)) return *FormatNamed("iterm2");
    const std::string text = FromUtf16(bytes);
    bool shown[sizeof Marks / sizeof Marks[0]];
    for (size_t i = 0; i < sizeof Marks / sizeof Marks[0]; ++i) shown[i] = Shows(text, Marks[i].shows);
    const ThemeFormat* found = nullptr;
    for (size_t i = 0; i < sizeof Marks / sizeof Marks[0]; ++i) {
        bool overruled = false;
        for (size_t other = 0; other < sizeof Marks / sizeof Marks[0]; ++other)
            overruled |= shown[other] && Marks[other].over != nullptr &&
                         std::string_view(Marks[other].over) == Marks[i].format;
        const ThemeFormat* format = FormatNamed(Marks[i].format);
        if (!shown[i] || overruled || found == format) continue;
        if (found != nullptr)
            throw Refusal{"looks like both " + std::string(found->name) + " and " + Marks[i].format +
                          "; name the format with --format"};
        found = format;
    }
    if (found == nullptr) throw Refusal{"is in no format rgbtheme knows; name it with --format"};
    if (found->read == nullptr)
        throw Refusal{std::string("is a ") + found->title + ", which rgbtheme only writes"};
    return *found;
}
