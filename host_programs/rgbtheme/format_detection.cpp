#include "host_programs/rgbtheme/format_detection.h"

#include <regex>
#include <string_view>

#include "host_programs/rgbtheme/text_lines.h"
#include <vector>

namespace {

// A format is recognised by a line that only its files have, or by one
// that tells it from a format it grew out of (over: that format's name).
struct Mark {
    const char* format;
    std::regex line;
    const char* over;
};

// Built at the first use: a regex is no constant.
const std::vector<Mark>& Marks() {
    static const std::vector<Mark> marks = {
        {"iterm2", std::regex(R"(^\s*(<\?xml|<!DOCTYPE plist|<plist)\b.*)"), nullptr},
        {"windows-terminal", std::regex(R"(^\s*\{.*)"), nullptr},
        {"shell", std::regex(R"(^#!.*)"), nullptr},
        {"base16", std::regex(R"(^\s*base0[0-9A-Fa-f]\s*:.*)"), nullptr},
        {"base24", std::regex(R"(^\s*base1[0-7]\s*:.*)"), "base16"},
        {"alacritty", std::regex(R"(^\s*\[\s*colors\.(normal|bright|primary)\s*\].*)"), nullptr},
        {"foot", std::regex(R"(^\s*\[colors\]\s*)"), nullptr},
        {"xresources", std::regex(R"(^\s*[^!#\s:]*[*.]color[0-9]+\s*:.*)"), nullptr},
        {"kitty", std::regex(R"(^\s*color[0-9]+\s+\S.*)"), nullptr},
        {"linux-console", std::regex(R"(^\s*[0-9]+(\s*,\s*[0-9]+){15}\s*)"), nullptr},
        {"linux-console", std::regex(R"(^#[0-9A-Fa-f]{6}\s*)"), nullptr},
        {"ghostty", std::regex(R"(^\s*palette\s*=\s*[0-9]+\s*=.*)"), nullptr},
        {"konsole", std::regex(R"(^\s*\[Color[0-7](Intense)?\]\s*)"), nullptr},
        {"mintty", std::regex(R"(^\s*bold(black|red|green|yellow|blue|magenta|cyan|white)\s*=.*)",
                              std::regex::icase),
         nullptr},
        {"putty", std::regex(R"(^\s*"Colour[0-9]+"\s*=.*)"), nullptr},
        {"windows-console", std::regex(R"(^\s*"ColorTable[0-9]+"\s*=.*)"), nullptr},
        {"gnome-terminal", std::regex(R"(^\s*palette\s*=\s*\[.*)"), nullptr},
        {"dosbox-x", std::regex(R"(^\s*\[ttf\]\s*)"), nullptr},
        {"linux-cmdline", std::regex(R"(.*\bvt\.default_(red|grn|blu)=.*)"), nullptr},
    };
    return marks;
}

bool Shows(const std::string& text, const std::regex& mark) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // A line of a Windows file ends in CR LF.
        const size_t next = end + 1;
        if (end > start && text[end - 1] == '\r') --end;
        if (std::regex_match(text.begin() + static_cast<long>(start),
                             text.begin() + static_cast<long>(end), mark))
            return true;
        start = next;
    }
    return false;
}

}  // namespace

const ThemeFormat& DetectedFormat(const std::string& bytes) {
    const std::string text = FromUtf16(bytes);
    std::vector<const Mark*> shown;
    for (const Mark& mark : Marks())
        if (Shows(text, mark.line)) shown.push_back(&mark);
    const ThemeFormat* found = nullptr;
    for (const Mark* mark : shown) {
        bool overruled = false;
        for (const Mark* other : shown)
            overruled |= other->over != nullptr && std::string_view(other->over) == mark->format;
        const ThemeFormat* format = FormatNamed(mark->format);
        if (overruled || found == format) continue;
        if (found != nullptr)
            throw Refusal{"looks like both " + std::string(found->name) + " and " + mark->format +
                          "; name the format with --format"};
        found = format;
    }
    if (found == nullptr) throw Refusal{"is in no format rgbtheme knows; name it with --format"};
    if (found->read == nullptr)
        throw Refusal{std::string("is a ") + found->title + ", which rgbtheme only writes"};
    return *found;
}
