// Visual Studio Code's terminal colors: the "workbench.colorCustomizations"
// keys "terminal.ansiBlack" .. "terminal.ansiBrightWhite", with
// "terminal.foreground" and "terminal.background", in settings.json (or
// the customizations object alone). Comments are allowed, as VS Code
// allows them in its settings.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/json_reader.h"
#include "host_programs/rgbtheme/value_colors.h"

namespace {

const char* const VscodeNames[16] = {
    "terminal.ansiBlack",       "terminal.ansiRed",          "terminal.ansiGreen",
    "terminal.ansiYellow",      "terminal.ansiBlue",         "terminal.ansiMagenta",
    "terminal.ansiCyan",        "terminal.ansiWhite",        "terminal.ansiBrightBlack",
    "terminal.ansiBrightRed",   "terminal.ansiBrightGreen",  "terminal.ansiBrightYellow",
    "terminal.ansiBrightBlue",  "terminal.ansiBrightMagenta", "terminal.ansiBrightCyan",
    "terminal.ansiBrightWhite",
};

const char* const Customizations = "workbench.colorCustomizations";

}  // namespace

Theme ReadVscode(const std::string& text) {
    const Value root = ReadJson(text);
    if (!root.Is(ValueKind::Object)) throw Refusal{"not VS Code settings: no JSON object", root.line};
    const Value* colors = root.Member(Customizations);
    if (colors == nullptr) colors = &root;
    if (!colors->Is(ValueKind::Object))
        throw Refusal{std::string("\"") + Customizations + "\" is not an object", colors->line};
    FoundColors found;
    for (int n = 0; n < 16; ++n)
        if (const Value* value = colors->Member(VscodeNames[n]))
            found.ansi[n] = ColorOfValue(*value, std::string("\"") + VscodeNames[n] + "\"");
    return Completed(found, VscodeNames);
}

std::string WriteVscode(const Theme& theme) {
    // Plain JSON, no comment: the file may be read by more than VS Code.
    std::string out = "{\n    \"" + std::string(Customizations) + "\": {\n";
    out += "        \"terminal.foreground\": \"" + HexColor(theme.ansi[7]) + "\",\n";
    out += "        \"terminal.background\": \"" + HexColor(theme.ansi[0]) + "\",\n";
    for (int n = 0; n < 16; ++n)
        out += std::string("        \"") + VscodeNames[n] + "\": \"" + HexColor(theme.ansi[n]) +
               (n < 15 ? "\",\n" : "\"\n");
    return out + "    }\n}\n";
}
