// A Tilix color scheme (JSON, as its schemes folder holds them): "palette",
// the sixteen colors in a list, with "foreground-color" and
// "background-color" beside it.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/json_reader.h"
#include "host_programs/rgbtheme/value_colors.h"

namespace {

const char* const TilixNames[16] = {
    "palette[0]", "palette[1]", "palette[2]",  "palette[3]",  "palette[4]",  "palette[5]",
    "palette[6]", "palette[7]", "palette[8]",  "palette[9]",  "palette[10]", "palette[11]",
    "palette[12]", "palette[13]", "palette[14]", "palette[15]",
};

}  // namespace

Theme ReadTilix(const std::string& text) {
    const Value root = ReadJson(text);
    if (!root.Is(ValueKind::Object)) throw Refusal{"not a Tilix scheme: no JSON object", root.line};
    FoundColors found;
    if (const Value* name = root.Member("name"); name != nullptr && name->Is(ValueKind::String))
        found.name = name->text;
    TakeColorArray(root.Member("palette"), "palette", 16, 0, found);
    return Completed(found, TilixNames);
}

std::string WriteTilix(const Theme& theme) {
    std::string out = "{\n    \"name\": " + JsonQuoted(theme.name) + ",\n";
    out += "    \"comment\": \"made by rgbtheme; put it in ~/.config/tilix/schemes/\",\n";
    out += "    \"use-theme-colors\": false,\n";
    out += "    \"foreground-color\": \"" + HexColor(theme.ansi[7]) + "\",\n";
    out += "    \"background-color\": \"" + HexColor(theme.ansi[0]) + "\",\n";
    out += "    \"palette\": [\n";
    for (int n = 0; n < 16; ++n) out += "        \"" + HexColor(theme.ansi[n]) + (n < 15 ? "\",\n" : "\"\n");
    return out + "    ]\n}\n";
}
