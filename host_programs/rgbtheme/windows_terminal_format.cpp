// A Windows Terminal color scheme: one JSON object as its settings'
// "schemes" list holds them, or settings that hold exactly one scheme.
// Comments are allowed, as Windows Terminal allows them in its settings.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/json_reader.h"

namespace {

const char* const SchemeNames[16] = {
    "black",       "red",          "green",       "yellow",       "blue",       "purple",
    "cyan",        "white",        "brightBlack", "brightRed",    "brightGreen", "brightYellow",
    "brightBlue",  "brightPurple", "brightCyan",  "brightWhite",
};

}  // namespace

Theme ReadWindowsTerminal(const std::string& text) {
    const Value root = ReadJson(text);
    const Value* scheme = &root;
    if (const Value* schemes = root.Member("schemes")) {
        if (!schemes->Is(ValueKind::Array) || schemes->items.size() != 1)
            throw Refusal{"\"schemes\" must hold exactly one scheme to take", schemes->line};
        scheme = &schemes->items[0];
    }
    if (!scheme->Is(ValueKind::Object)) throw Refusal{"not a color scheme: no JSON object", scheme->line};
    FoundColors found;
    if (const Value* name = scheme->Member("name"); name != nullptr && name->Is(ValueKind::String))
        found.name = name->text;
    for (int n = 0; n < 16; ++n) {
        const Value* value = scheme->Member(SchemeNames[n]);
        if (value == nullptr) continue;
        auto color = value->Is(ValueKind::String) ? ParseColor(value->text) : std::nullopt;
        if (!color)
            throw Refusal{std::string("\"") + SchemeNames[n] + "\" is not a color: " + value->Shown(),
                          value->line};
        found.ansi[n] = color;
    }
    return Completed(found, SchemeNames);
}

std::string WriteWindowsTerminal(const Theme& theme) {
    std::string out = "{\n    \"name\": " + JsonQuoted(theme.name) + ",\n";
    auto add = [&](const char* key, const Rgb& color, bool last = false) {
        out += std::string("    \"") + key + "\": \"" + HexColor(color) + (last ? "\"\n" : "\",\n");
    };
    add("foreground", theme.ansi[7]);
    add("background", theme.ansi[0]);
    add("cursorColor", theme.ansi[7]);
    add("selectionBackground", theme.ansi[8]);
    for (int n = 0; n < 16; ++n) add(SchemeNames[n], theme.ansi[n], n == 15);
    return out + "}\n";
}
