// A Gogh theme (YAML): "color_01" .. "color_16", the sixteen colors in
// ANSI order, with "foreground", "background" and "cursor" beside them.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/value_colors.h"
#include "host_programs/rgbtheme/yaml_reader.h"

namespace {

const char* const GoghNames[16] = {
    "color_01", "color_02", "color_03", "color_04", "color_05", "color_06", "color_07", "color_08",
    "color_09", "color_10", "color_11", "color_12", "color_13", "color_14", "color_15", "color_16",
};

}  // namespace

Theme ReadGogh(const std::string& text) {
    const Value root = ReadYaml(text);
    if (!root.Is(ValueKind::Object)) throw Refusal{"not a Gogh theme: no YAML mapping", root.line};
    FoundColors found;
    if (const Value* name = root.Member("name"); name != nullptr && name->Is(ValueKind::String))
        found.name = name->text;
    for (int n = 0; n < 16; ++n)
        if (const Value* value = root.Member(GoghNames[n])) found.ansi[n] = ColorOfValue(*value, GoghNames[n]);
    return Completed(found, GoghNames);
}

std::string WriteGogh(const Theme& theme) {
    std::string out = "---\nname: " + JsonQuoted(theme.name) + "\nauthor: \"rgbtheme\"\n";
    out += std::string("variant: \"") +
           (IsDarkColor(theme.ansi[0]) ? "dark" : "light") +
           "\"\n\n";
    for (int n = 0; n < 16; ++n) out += std::string(GoghNames[n]) + ": \"" + HexColor(theme.ansi[n]) + "\"\n";
    out += "\nbackground: \"" + HexColor(theme.ansi[0]) + "\"\n";
    out += "foreground: \"" + HexColor(theme.ansi[7]) + "\"\n";
    out += "cursor: \"" + HexColor(theme.ansi[7]) + "\"\n";
    return out;
}
