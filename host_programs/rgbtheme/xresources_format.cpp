// X resources as xrdb loads them: "*.color0: #rrggbb" and the like, for
// any program's class ("XTerm*color0", "URxvt.color0"). Simple #define
// lines are taken in, as cpp would, because published schemes use them.
#include <map>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/text_lines.h"

namespace {

// The ANSI number of a resource name whose last part is colorN, N < 16;
// -1 for any other resource.
int ColorResource(std::string_view name) {
    size_t last = name.find_last_of("*.");
    std::string_view part = last == std::string_view::npos ? name : name.substr(last + 1);
    return last == std::string_view::npos ? -1 : ColorNumber(part);
}

}  // namespace

Theme ReadXresources(const std::string& text) {
    FoundColors found;
    std::map<std::string, std::string, std::less<>> defines;
    for (const NumberedLine& line : LinesOf(text)) {
        std::string_view name, value;
        if (line.text.empty() || line.text[0] == '!') continue;
        if (line.text[0] == '#') {
            std::string_view directive, rest;
            if (SplitAt(line.text, ' ', directive, rest) && directive == "#define" &&
                SplitAt(rest, ' ', name, value)) {
                defines[std::string(name)] = std::string(value);
                continue;
            }
            throw Refusal{"a preprocessor line other than #define: run the file through cpp first",
                          line.number};
        }
        if (!SplitAt(line.text, ':', name, value)) continue;
        const int n = ColorResource(name);
        if (n < 0) continue;
        auto defined = defines.find(value);
        if (defined != defines.end()) value = defined->second;
        auto color = ParseColor(value);
        if (!color)
            throw Refusal{std::string(name) + " is not a color: " + Quoted(value), line.number};
        found.ansi[n] = color;
    }
    return Completed(found, ColorNumberNames);
}

std::string WriteXresources(const Theme& theme) {
    std::string out = "! " + theme.name + ": xrdb -merge this file, then start xterm or urxvt\n";
    out += "*.foreground: " + HexColor(theme.ansi[7]) + "\n";
    out += "*.background: " + HexColor(theme.ansi[0]) + "\n";
    for (int n = 0; n < 16; ++n)
        out += "*." + std::string(ColorNumberNames[n]) + ": " + HexColor(theme.ansi[n]) + "\n";
    return out;
}
