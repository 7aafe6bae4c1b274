// A Konsole color scheme (.colorscheme, an INI file): the sections
// [Color0] .. [Color7] and [Color0Intense] .. [Color7Intense], each with
// "Color=r,g,b" (or "#rrggbb"), and [Foreground], [Background] beside them.
// The faint colors and the other keys are left alone.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/text_lines.h"

namespace {

const char* const SectionNames[16] = {
    "Color0",        "Color1",        "Color2",        "Color3",        "Color4",
    "Color5",        "Color6",        "Color7",        "Color0Intense", "Color1Intense",
    "Color2Intense", "Color3Intense", "Color4Intense", "Color5Intense", "Color6Intense",
    "Color7Intense",
};

std::optional<Rgb> KonsoleColor(std::string_view text) {
    return !text.empty() && text[0] == '#' ? ParseColor(text) : ParseDecimalTriple(text);
}

void Section(std::string& out, const std::string& name, const Rgb& color) {
    out += "[" + name + "]\nColor=" + DecimalTriple(color) + "\n\n";
}

}  // namespace

Theme ReadKonsole(const std::string& text) {
    FoundColors found;
    int section = -1;
    for (const NumberedLine& line : LinesOf(text)) {
        std::string_view name, value;
        if (line.text.empty() || line.text[0] == '#' || line.text[0] == ';') continue;
        if (line.text[0] == '[') {
            if (line.text.back() != ']') throw Refusal{"a section line without its \"]\"", line.number};
            const std::string_view title = line.text.substr(1, line.text.size() - 2);
            section = -1;
            for (int n = 0; n < 16; ++n)
                if (title == SectionNames[n]) section = n;
            if (section >= 0 && found.ansi[section])
                throw Refusal{"a second [" + std::string(title) + "]", line.number};
            continue;
        }
        if (section < 0 || !SplitAt(line.text, '=', name, value) || name != "Color") continue;
        auto color = KonsoleColor(value);
        if (!color)
            throw Refusal{std::string("[") + SectionNames[section] + "] Color is not a color: " +
                              Quoted(value),
                          line.number};
        found.ansi[section] = color;
    }
    return Completed(found, SectionNames);
}

std::string WriteKonsole(const Theme& theme) {
    std::string out = "# " + theme.name + ": a Konsole color scheme; put it in ~/.local/share/konsole/\n\n";
    Section(out, "Background", theme.ansi[0]);
    Section(out, "BackgroundIntense", theme.ansi[8]);
    for (int n = 0; n < 16; ++n) Section(out, SectionNames[n], theme.ansi[n]);
    Section(out, "Foreground", theme.ansi[7]);
    Section(out, "ForegroundIntense", theme.ansi[15]);
    out += "[General]\nDescription=" + theme.name + "\nOpacity=1\n";
    return out;
}
