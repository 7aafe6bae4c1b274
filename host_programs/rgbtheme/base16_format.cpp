// A base16 scheme (YAML): base00 .. base0F as "rrggbb", at the top as the
// original schemes have them or under "palette" as the newer ones do. The
// terminal colors come from them as the base16 shell and terminal
// templates take them, but for the bright forms of colors 1..6, which
// base16 lacks and the PC shows as bright text.
#include <yaml-cpp/yaml.h>

#include "host_programs/rgbtheme/base_schemes.h"
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"

namespace {

int LineOf(const YAML::Mark& mark) { return mark.line < 0 ? 0 : mark.line + 1; }

}  // namespace

Theme ReadBase16(const std::string& text) {
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::Exception& error) {
        throw Refusal{"not YAML: " + error.msg, LineOf(error.mark)};
    }
    if (!root.IsMap()) throw Refusal{"not a base16 scheme: no YAML mapping"};
    YAML::Node palette = root["palette"] && root["palette"].IsMap() ? root["palette"] : root;
    FoundColors found;
    for (const char* key : {"scheme", "name"})
        if (root[key] && root[key].IsScalar() && found.name.empty())
            found.name = root[key].as<std::string>();
    for (int n = 0; n < 16; ++n) {
        YAML::Node value = palette[Base16Names[n]];
        if (!value) continue;
        std::string digits = value.IsScalar() ? value.Scalar() : std::string();
        auto color = !digits.empty() && digits[0] == '#' ? ParseBareHex(digits.substr(1))
                                                         : ParseBareHex(digits);
        if (!color)
            throw Refusal{std::string(Base16Names[n]) + " is not a color: " + Quoted(digits),
                          LineOf(value.Mark())};
        found.ansi[n] = color;
    }
    Theme theme = Completed(found, Base16Names);
    BrightenedFromNormal(theme);
    return theme;
}
