// kitty.conf's color lines: "color0 #rrggbb"; every other setting is
// left alone.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/text_lines.h"

Theme ReadKitty(const std::string& text) {
    FoundColors found;
    for (const NumberedLine& line : LinesOf(text)) {
        std::string_view name, value;
        if (line.text.empty() || line.text[0] == '#') continue;
        if (!SplitAt(line.text, ' ', name, value)) continue;
        const int n = ColorNumber(name);
        if (n < 0) continue;
        auto color = ParseColor(value);
        if (!color) throw Refusal{std::string(name) + " is not a color: " + Quoted(value), line.number};
        found.ansi[n] = color;
    }
    return Completed(found, ColorNumberNames);
}

std::string WriteKitty(const Theme& theme) {
    std::string out = "# " + theme.name + ": include this file from kitty.conf\n";
    out += "foreground " + HexColor(theme.ansi[7]) + "\n";
    out += "background " + HexColor(theme.ansi[0]) + "\n";
    for (int n = 0; n < 16; ++n)
        out += std::string(ColorNumberNames[n]) + " " + HexColor(theme.ansi[n]) + "\n";
    return out;
}
