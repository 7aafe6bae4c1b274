// alacritty's TOML colors: [colors.normal] and [colors.bright], black to
// white; [colors.primary] holds the default foreground and background.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/toml_reader.h"

namespace {

const char* const Groups[2] = {"normal", "bright"};
const char* const Hues[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
const char* const AlacrittyNames[16] = {
    "colors.normal.black", "colors.normal.red",  "colors.normal.green",   "colors.normal.yellow",
    "colors.normal.blue",  "colors.normal.magenta", "colors.normal.cyan", "colors.normal.white",
    "colors.bright.black", "colors.bright.red",  "colors.bright.green",   "colors.bright.yellow",
    "colors.bright.blue",  "colors.bright.magenta", "colors.bright.cyan", "colors.bright.white",
};

}  // namespace

Theme ReadAlacritty(const std::string& text) {
    const Value root = ReadToml(text);
    FoundColors found;
    for (int n = 0; n < 16; ++n) {
        const Value* value = root.At({"colors", Groups[n / 8], Hues[n % 8]});
        if (value == nullptr) continue;
        auto color = value->Is(ValueKind::String) ? ParseColor(value->text) : std::nullopt;
        if (!color)
            throw Refusal{std::string(AlacrittyNames[n]) + " is not a color: " +
                              (value->Is(ValueKind::String) ? Quoted(value->text) : std::string("not a string")),
                          value->line};
        found.ansi[n] = color;
    }
    return Completed(found, AlacrittyNames);
}

std::string WriteAlacritty(const Theme& theme) {
    std::string out = "# " + theme.name + ": add to alacritty.toml's general.import\n";
    out += "[colors.primary]\nbackground = '" + HexColor(theme.ansi[0]) + "'\nforeground = '" +
           HexColor(theme.ansi[7]) + "'\n";
    for (int group = 0; group < 2; ++group) {
        out += std::string("\n[colors.") + Groups[group] + "]\n";
        for (int hue = 0; hue < 8; ++hue)
            out += std::string(Hues[hue]) + " = '" + HexColor(theme.ansi[8 * group + hue]) + "'\n";
    }
    return out;
}
