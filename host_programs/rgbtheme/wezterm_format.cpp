// A WezTerm color scheme (TOML, as its colors folder holds them): the
// [colors] table's "ansi" and "brights", eight colors each, with
// "foreground" and "background" beside them, the name in [metadata].
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/toml_reader.h"
#include "host_programs/rgbtheme/value_colors.h"

namespace {

const char* const WeztermNames[16] = {
    "colors.ansi[0]",    "colors.ansi[1]",    "colors.ansi[2]",    "colors.ansi[3]",
    "colors.ansi[4]",    "colors.ansi[5]",    "colors.ansi[6]",    "colors.ansi[7]",
    "colors.brights[0]", "colors.brights[1]", "colors.brights[2]", "colors.brights[3]",
    "colors.brights[4]", "colors.brights[5]", "colors.brights[6]", "colors.brights[7]",
};

std::string Colors(const Theme& theme, int first) {
    std::string list = "[";
    for (int n = first; n < first + 8; ++n) list += (n > first ? ", \"" : "\"") + HexColor(theme.ansi[n]) + "\"";
    return list + "]";
}

}  // namespace

Theme ReadWezterm(const std::string& text) {
    const Value root = ReadToml(text);
    FoundColors found;
    if (const Value* name = root.At({"metadata", "name"}); name != nullptr && name->Is(ValueKind::String))
        found.name = name->text;
    TakeColorArray(root.At({"colors", "ansi"}), "colors.ansi", 8, 0, found);
    TakeColorArray(root.At({"colors", "brights"}), "colors.brights", 8, 8, found);
    return Completed(found, WeztermNames);
}

std::string WriteWezterm(const Theme& theme) {
    std::string out = "# " + theme.name + ": a WezTerm color scheme; put it in ~/.config/wezterm/colors/\n";
    out += "# and name it with config.color_scheme = " + JsonQuoted(theme.name) + "\n";
    out += "[colors]\n";
    out += "foreground = \"" + HexColor(theme.ansi[7]) + "\"\n";
    out += "background = \"" + HexColor(theme.ansi[0]) + "\"\n";
    out += "ansi = " + Colors(theme, 0) + "\n";
    out += "brights = " + Colors(theme, 8) + "\n";
    out += "\n[metadata]\nname = " + JsonQuoted(theme.name) + "\n";
    return out;
}
