// A base16 scheme (YAML): base00 .. base0F as "rrggbb", at the top as the
// original schemes have them or under "palette" as the newer ones do. The
// terminal colors come from them as the base16 shell and terminal
// templates take them.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/yaml_reader.h"

namespace {

// The base16 color behind each ANSI color.
const char* const Base16Names[16] = {
    "base00", "base08", "base0B", "base0A", "base0D", "base0E", "base0C", "base05",
    "base03", "base08", "base0B", "base0A", "base0D", "base0E", "base0C", "base07",
};

}  // namespace

Theme ReadBase16(const std::string& text) {
    const Value root = ReadYaml(text);
    if (!root.Is(ValueKind::Object)) throw Refusal{"not a base16 scheme: no YAML mapping", root.line};
    const Value* palette = root.Member("palette");
    if (palette == nullptr || !palette->Is(ValueKind::Object)) palette = &root;
    FoundColors found;
    for (const char* key : {"scheme", "name"})
        if (const Value* name = root.Member(key); name && name->Is(ValueKind::String) && found.name.empty())
            found.name = name->text;
    for (int n = 0; n < 16; ++n) {
        const Value* value = palette->Member(Base16Names[n]);
        if (value == nullptr) continue;
        const std::string digits = value->Is(ValueKind::String) ? value->text : std::string();
        auto color = !digits.empty() && digits[0] == '#' ? ParseBareHex(std::string_view(digits).substr(1))
                                                         : ParseBareHex(digits);
        if (!color)
            throw Refusal{std::string(Base16Names[n]) + " is not a color: " + Quoted(digits), value->line};
        found.ansi[n] = color;
    }
    return Completed(found, Base16Names);
}
