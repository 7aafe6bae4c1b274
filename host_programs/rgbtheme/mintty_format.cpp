// mintty's configuration (.minttyrc) or a theme file of its themes folder:
// "Black=r,g,b" .. "BoldWhite=r,g,b", with "ForegroundColour" and
// "BackgroundColour" beside them. mintty takes its option names in any
// case and a color also as "#rrggbb" or "rgb:rr/gg/bb"; the other options
// are left alone.
#include <strings.h>

#include <cstring>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/text_lines.h"

namespace {

const char* const MinttyNames[16] = {
    "Black",     "Red",     "Green",     "Yellow",     "Blue",     "Magenta",     "Cyan",     "White",
    "BoldBlack", "BoldRed", "BoldGreen", "BoldYellow", "BoldBlue", "BoldMagenta", "BoldCyan", "BoldWhite",
};

bool SameName(std::string_view name, const char* option) {
    return name.size() == std::strlen(option) &&
           strncasecmp(name.data(), option, name.size()) == 0;
}

std::optional<Rgb> MinttyColor(std::string_view text) {
    return !text.empty() && (text[0] == '#' || text[0] == 'r') ? ParseColor(text)
                                                               : ParseDecimalTriple(text);
}

}  // namespace

Theme ReadMintty(const std::string& text) {
    FoundColors found;
    for (const NumberedLine& line : LinesOf(text)) {
        std::string_view name, value;
        if (line.text.empty() || line.text[0] == '#') continue;
        if (!SplitAt(line.text, '=', name, value)) continue;
        for (int n = 0; n < 16; ++n) {
            if (!SameName(name, MinttyNames[n])) continue;
            auto color = MinttyColor(value);
            if (!color)
                throw Refusal{std::string(MinttyNames[n]) + " is not a color: " + Quoted(value),
                              line.number};
            found.ansi[n] = color;
        }
    }
    return Completed(found, MinttyNames);
}

std::string WriteMintty(const Theme& theme) {
    std::string out = "# " + theme.name + ": add these lines to ~/.minttyrc, or put the file in\n"
                      "# ~/.mintty/themes/ and pick it in mintty's Options, Looks, Theme\n";
    out += "ForegroundColour=" + DecimalTriple(theme.ansi[7]) + "\n";
    out += "BackgroundColour=" + DecimalTriple(theme.ansi[0]) + "\n";
    for (int n = 0; n < 16; ++n) out += std::string(MinttyNames[n]) + "=" + DecimalTriple(theme.ansi[n]) + "\n";
    return out;
}
