// Ghostty's configuration (or a theme file it includes): "palette = N=COLOR"
// for the sixteen colors, with "foreground" and "background" beside them.
// A color is "#rrggbb" or "rrggbb"; the other keys are left alone.
#include <charconv>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/text_lines.h"

namespace {

const char* const PaletteNames[16] = {
    "palette = 0",  "palette = 1",  "palette = 2",  "palette = 3",  "palette = 4",  "palette = 5",
    "palette = 6",  "palette = 7",  "palette = 8",  "palette = 9",  "palette = 10", "palette = 11",
    "palette = 12", "palette = 13", "palette = 14", "palette = 15",
};

std::optional<Rgb> GhosttyColor(std::string_view text) {
    return !text.empty() && text[0] == '#' ? ParseBareHex(text.substr(1)) : ParseBareHex(text);
}

}  // namespace

Theme ReadGhostty(const std::string& text) {
    FoundColors found;
    for (const NumberedLine& line : LinesOf(text)) {
        std::string_view name, value, number, color;
        if (line.text.empty() || line.text[0] == '#') continue;
        if (!SplitAt(line.text, '=', name, value) || name != "palette") continue;
        if (!SplitAt(value, '=', number, color))
            throw Refusal{"a palette line is \"palette = N=#rrggbb\": " + Quoted(value), line.number};
        unsigned n = 0;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (error != std::errc() || end != number.data() + number.size() || n > 255)
            throw Refusal{"the palette has no color " + Quoted(number), line.number};
        // Colors 16..255 are the 256-color cube, not the scheme.
        if (n > 15) continue;
        auto rgb = GhosttyColor(color);
        if (!rgb)
            throw Refusal{"palette color " + std::to_string(n) + " is not a color: " + Quoted(color),
                          line.number};
        found.ansi[n] = rgb;
    }
    return Completed(found, PaletteNames);
}

std::string WriteGhostty(const Theme& theme) {
    std::string out = "# " + theme.name +
                      ": a Ghostty theme; put it in ~/.config/ghostty/themes/ and name it with\n"
                      "# \"theme = " + theme.name + "\", or paste these lines into the config\n";
    out += "background = " + HexColor(theme.ansi[0]) + "\n";
    out += "foreground = " + HexColor(theme.ansi[7]) + "\n";
    for (int n = 0; n < 16; ++n)
        out += "palette = " + std::to_string(n) + "=" + HexColor(theme.ansi[n]) + "\n";
    return out;
}
