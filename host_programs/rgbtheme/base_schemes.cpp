// base16 and base24 schemes (YAML): base00 .. base0F (.. base17) as
// "rrggbb", at the top as the original schemes have them or under
// "palette" as the newer ones do. They are written as the tinted-theming
// schemes are: "system", "name", "variant", then the colors under
// "palette"; the base colors no ANSI color stands for are made between
// the ones that do.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/yaml_reader.h"

namespace {

// The base16 color behind each ANSI color, as the base16 shell and
// terminal templates take them: 9..14 are 1..6 again.
const char* const Base16Names[16] = {
    "base00", "base08", "base0B", "base0A", "base0D", "base0E", "base0C", "base05",
    "base03", "base08", "base0B", "base0A", "base0D", "base0E", "base0C", "base07",
};

// The base24 color behind each ANSI color, as base24's styling gives them.
const char* const Base24Names[16] = {
    "base01", "base08", "base0B", "base09", "base0D", "base0E", "base0C", "base06",
    "base02", "base12", "base14", "base13", "base16", "base17", "base15", "base07",
};

const Rgb Black{0, 0, 0}, White{255, 255, 255};

// The color part/whole of the way from a to b.
Rgb Between(const Rgb& a, const Rgb& b, int part, int whole) {
    auto beam = [&](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(from + (to - from) * part / whole);
    };
    return Rgb{beam(a.red, b.red), beam(a.green, b.green), beam(a.blue, b.blue)};
}

// What a base color is: the ANSI color it stands for, or one made from them.
struct BaseColor {
    const char* name;
    Rgb (*made)(const Theme& theme);
};

std::string Scheme(const Theme& theme, const char* system, const BaseColor* colors, int count) {
    std::string out = "# " + theme.name + ": made by rgbtheme from a register file\n";
    out += "system: \"" + std::string(system) + "\"\n";
    out += "name: " + JsonQuoted(theme.name) + "\n";
    out += "author: \"rgbtheme\"\n";
    out += std::string("variant: \"") + (IsDarkColor(theme.ansi[0]) ? "dark" : "light") + "\"\n";
    out += "palette:\n";
    for (int i = 0; i < count; ++i)
        out += "  " + std::string(colors[i].name) + ": \"" + HexColor(colors[i].made(theme)) + "\"\n";
    return out;
}

template <int N>
Rgb Ansi(const Theme& theme) {
    return theme.ansi[N];
}

// Toward black for a dark scheme, toward white for a light one.
Rgb Deeper(const Theme& theme, int part) {
    return Between(theme.ansi[0], IsDarkColor(theme.ansi[0]) ? Black : White, part, 3);
}

const BaseColor Base16Colors[] = {
    {"base00", Ansi<0>},
    {"base01", [](const Theme& t) { return Between(t.ansi[0], t.ansi[8], 1, 3); }},
    {"base02", [](const Theme& t) { return Between(t.ansi[0], t.ansi[8], 2, 3); }},
    {"base03", Ansi<8>},
    {"base04", [](const Theme& t) { return Between(t.ansi[8], t.ansi[7], 1, 2); }},
    {"base05", Ansi<7>},
    {"base06", [](const Theme& t) { return Between(t.ansi[7], t.ansi[15], 1, 2); }},
    {"base07", Ansi<15>},
    {"base08", Ansi<1>},
    {"base09", [](const Theme& t) { return Between(t.ansi[1], t.ansi[3], 1, 2); }},
    {"base0A", Ansi<3>},
    {"base0B", Ansi<2>},
    {"base0C", Ansi<6>},
    {"base0D", Ansi<4>},
    {"base0E", Ansi<5>},
    {"base0F", [](const Theme& t) { return Between(t.ansi[1], t.ansi[0], 1, 2); }},
};

const BaseColor Base24Colors[] = {
    {"base00", Ansi<0>},
    {"base01", Ansi<0>},
    {"base02", Ansi<8>},
    {"base03", [](const Theme& t) { return Between(t.ansi[8], t.ansi[7], 1, 3); }},
    {"base04", [](const Theme& t) { return Between(t.ansi[8], t.ansi[7], 2, 3); }},
    {"base05", Ansi<7>},
    {"base06", Ansi<7>},
    {"base07", Ansi<15>},
    {"base08", Ansi<1>},
    {"base09", Ansi<3>},
    {"base0A", Ansi<11>},
    {"base0B", Ansi<2>},
    {"base0C", Ansi<6>},
    {"base0D", Ansi<4>},
    {"base0E", Ansi<5>},
    {"base0F", [](const Theme& t) { return Between(t.ansi[1], t.ansi[0], 1, 2); }},
    {"base10", [](const Theme& t) { return Deeper(t, 1); }},
    {"base11", [](const Theme& t) { return Deeper(t, 2); }},
    {"base12", Ansi<9>},
    {"base13", Ansi<11>},
    {"base14", Ansi<10>},
    {"base15", Ansi<14>},
    {"base16", Ansi<12>},
    {"base17", Ansi<13>},
};

// The sixteen colors at the base colors names gives for them.
Theme ReadBaseScheme(const std::string& text, const char* const (&names)[16]) {
    const Value root = ReadYaml(text);
    if (!root.Is(ValueKind::Object)) throw Refusal{"not a base16 or base24 scheme: no YAML mapping", root.line};
    const Value* palette = root.Member("palette");
    if (palette == nullptr || !palette->Is(ValueKind::Object)) palette = &root;
    FoundColors found;
    for (const char* key : {"scheme", "name"})
        if (const Value* name = root.Member(key); name && name->Is(ValueKind::String) && found.name.empty())
            found.name = name->text;
    for (int n = 0; n < 16; ++n) {
        const Value* value = palette->Member(names[n]);
        if (value == nullptr) continue;
        const std::string digits = value->Is(ValueKind::String) ? value->text : std::string();
        auto color = !digits.empty() && digits[0] == '#' ? ParseBareHex(std::string_view(digits).substr(1))
                                                         : ParseBareHex(digits);
        if (!color)
            throw Refusal{std::string(names[n]) + " is not a color: " + Quoted(digits), value->line};
        found.ansi[n] = color;
    }
    return Completed(found, names);
}

}  // namespace

Theme ReadBase16(const std::string& text) {
    Theme theme = ReadBaseScheme(text, Base16Names);
    // base16 has no bright forms of colors 1..6, which the PC shows as
    // bright text: each is made from its normal form, every beam a third
    // of the way to 255 (rounded down).
    for (int n = 9; n <= 14; ++n) theme.ansi[n] = Between(theme.ansi[n - 8], White, 1, 3);
    return theme;
}

Theme ReadBase24(const std::string& text) { return ReadBaseScheme(text, Base24Names); }

std::string WriteBase16(const Theme& theme) {
    return Scheme(theme, "base16", Base16Colors, sizeof Base16Colors / sizeof Base16Colors[0]);
}

std::string WriteBase24(const Theme& theme) {
    return Scheme(theme, "base24", Base24Colors, sizeof Base24Colors / sizeof Base24Colors[0]);
}
