// foot.ini's colors: "regular0=rrggbb" .. "bright7=rrggbb" in the dark
// theme's section ([colors-dark], or [colors] as foot before 1.24 and
// Debian 12's foot name it) or the light theme's ([colors-light], or
// [colors2] of foot 1.23). "foot" reads the theme foot starts with, which
// [main]'s initial-color-theme names (dark unless it says light);
// "foot-dark" and "foot-light" read the one they name. Other sections and
// keys are left alone.
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/text_lines.h"

namespace {

const char* const FootNames[16] = {
    "regular0", "regular1", "regular2", "regular3", "regular4", "regular5", "regular6", "regular7",
    "bright0",  "bright1",  "bright2",  "bright3",  "bright4",  "bright5",  "bright6",  "bright7",
};

enum FootTheme { Dark, Light, Started };

const struct {
    const char* section;
    FootTheme theme;
} Sections[] = {
    {"[colors]", Dark}, {"[colors-dark]", Dark}, {"[colors-light]", Light}, {"[colors2]", Light}};

Theme ReadFootTheme(const std::string& text, FootTheme wanted) {
    FoundColors found[2];
    bool present[2] = {false, false};
    FootTheme started = Dark;
    enum { Other, Main, Colors } section = Other;
    FootTheme theme = Dark;
    for (const NumberedLine& line : LinesOf(text)) {
        std::string_view name, value;
        if (line.text.empty() || line.text[0] == '#') continue;
        if (line.text[0] == '[') {
            if (line.text.back() != ']') throw Refusal{"a section line without its \"]\"", line.number};
            section = line.text == "[main]" ? Main : Other;
            for (const auto& known : Sections)
                if (line.text == known.section) {
                    section = Colors;
                    theme = known.theme;
                    present[theme] = true;
                }
            continue;
        }
        if (section == Other) continue;
        if (!SplitAt(line.text, '=', name, value)) {
            if (section == Main) continue;
            throw Refusal{"a line without \"=\" in a colors section", line.number};
        }
        if (section == Main) {
            if (name == "initial-color-theme") started = value == "light" || value == "2" ? Light : Dark;
            continue;
        }
        for (int n = 0; n < 16; ++n) {
            if (name != FootNames[n]) continue;
            auto color = ParseBareHex(value);
            if (!color)
                throw Refusal{std::string(name) + " is not a color: " + Quoted(value), line.number};
            found[theme].ansi[n] = color;
        }
    }
    const FootTheme taken = wanted == Started ? started : wanted;
    const FootTheme other = taken == Dark ? Light : Dark;
    if (!present[taken] && present[other])
        throw Refusal{std::string("no ") + (taken == Dark ? "dark" : "light") +
                      " colors section; --format " + (other == Dark ? "foot-dark" : "foot-light") +
                      " reads the " + (other == Dark ? "dark" : "light") + " one"};
    return Completed(found[taken], FootNames);
}

}  // namespace

Theme ReadFoot(const std::string& text) { return ReadFootTheme(text, Started); }
Theme ReadFootDark(const std::string& text) { return ReadFootTheme(text, Dark); }
Theme ReadFootLight(const std::string& text) { return ReadFootTheme(text, Light); }

std::string WriteFoot(const Theme& theme) {
    // [colors]: Debian 12's foot reads no other name, and newer ones take it
    // as the dark theme's (with a warning that the name is old).
    std::string out = "# " + theme.name + ": include this file from foot.ini\n[colors]\n";
    out += "foreground=" + HexColor(theme.ansi[7], "") + "\n";
    out += "background=" + HexColor(theme.ansi[0], "") + "\n";
    for (int n = 0; n < 16; ++n)
        out += std::string(FootNames[n]) + "=" + HexColor(theme.ansi[n], "") + "\n";
    return out;
}
