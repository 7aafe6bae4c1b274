#include "host_programs/rgbtheme/format_detection.h"

#include <string_view>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/plist_reader.h"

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

// A format is recognised by a line that only its files have.
const struct {
    const char* format;
    bool (*shows)(std::string_view line);
} Marks[] = {
    {"iterm2", PlistLine},
    {"windows-terminal", JsonLine},
    {"shell", ShebangLine},
    {"base16", Base16Line},
    {"alacritty", AlacrittyLine},
    {"foot", FootLine},
    {"xresources", XresourcesLine},
    {"kitty", KittyLine},
    {"linux-console", ConsoleDecimalLine},
    {"linux-console", ConsoleHexLine},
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

const ThemeFormat& DetectedFormat(const std::string& text) {
    // A binary property list has no lines to look at: its start says it.
    if (IsBinaryPlist(text)) return *FormatNamed("iterm2");
    const ThemeFormat* found = nullptr;
    for (const auto& mark : Marks) {
        const ThemeFormat* format = FormatNamed(mark.format);
        if (found == format || !Shows(text, mark.shows)) continue;
        if (found != nullptr)
            throw Refusal{"looks like both " + std::string(found->name) + " and " + mark.format +
                          "; name the format with --format"};
        found = format;
    }
    if (found == nullptr) throw Refusal{"is in no format rgbtheme knows; name it with --format"};
    if (found->read == nullptr)
        throw Refusal{std::string("is a ") + found->title + ", which rgbtheme only writes"};
    return *found;
}
