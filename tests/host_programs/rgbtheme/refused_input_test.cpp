// A file that does not parse, lacks a color or holds a wrong value is
// refused with the line where there is one and the color that is missing.
#include <gtest/gtest.h>

#include "host_programs/rgbtheme/format_detection.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/palette_conversion.h"
#include "host_programs/rgbtheme/register_file_bytes.h"

namespace {

// A complete file in each format, from a register file of level 21 throughout.
std::string Complete(const char* format) {
    ColorRegisterSet set;
    for (ColorTriple& triple : set.colors) triple = ColorTriple{21, 21, 21};
    Theme theme = ThemeOf(set);
    theme.name = "t";
    return FormatNamed(format)->write(theme);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Cut(const std::string& text, size_t keep) { return text.substr(0, keep); }

struct Case {
    const char* what;
    const char* format;
    std::string text;
    const char* message;  // a part of the message
    int line;             // 0: none expected
};

TEST(RefusedInput, EachFormatNamesTheLineAndTheColor) {
    const std::string xres = Complete("xresources"), kitty = Complete("kitty"),
                      toml = Complete("alacritty"), foot = Complete("foot"),
                      json = Complete("windows-terminal"), plist = Complete("iterm2"),
                      console = Complete("linux-console"), ghostty = Complete("ghostty"),
                      konsole = Complete("konsole"), mintty = Complete("mintty"),
                      putty = Complete("putty"), winconsole = Complete("windows-console"),
                      wezterm = Complete("wezterm"), vscode = Complete("vscode"), gogh = Complete("gogh"),
                      tilix = Complete("tilix"), base24 = Complete("base24");
    const std::string base16 =
        "scheme: \"t\"\nbase00: \"000000\"\nbase03: \"111111\"\nbase05: \"222222\"\n"
        "base07: \"333333\"\nbase08: \"444444\"\nbase0A: \"555555\"\nbase0B: \"666666\"\n"
        "base0C: \"777777\"\nbase0E: \"999999\"\n";
    const Case cases[] = {
        {"missing", "xresources", Replaced(xres, "*.color9: #555555\n", ""), "no color color9 (ANSI color 9, bright red)", 0},
        {"wrong value", "xresources", Replaced(xres, "*.color3: #555555", "*.color3: #55555"), "color3 is not a color: \"#55555\"", 7},
        {"truncated", "xresources", Cut(xres, xres.find("*.color15")), "no color color15", 0},
        {"other directive", "xresources", "#include \"x\"\n" + xres, "preprocessor", 1},
        {"missing", "kitty", Replaced(kitty, "color0 #555555\n", ""), "no color color0 (ANSI color 0, black)", 0},
        {"wrong value", "kitty", Replaced(kitty, "color12 #555555", "color12 blue"), "color12 is not a color: \"blue\"", 16},
        {"truncated", "kitty", Cut(kitty, kitty.size() - 10), "no color color15", 0},
        {"truncated value", "kitty", Cut(kitty, kitty.size() - 3), "color15 is not a color: \"#5555\"", 19},
        {"missing", "alacritty", Replaced(toml, "magenta = '#555555'", ""), "no color colors.normal.magenta", 0},
        {"wrong value", "alacritty", Replaced(toml, "red = '#555555'", "red = 5"), "colors.normal.red is not a color: not a string", 8},
        {"truncated", "alacritty", Cut(toml, toml.find("[colors.normal]") + 8), "not TOML", 6},
        {"missing", "foot", Replaced(foot, "bright7=555555\n", ""), "no color bright7 (ANSI color 15, bright white)", 0},
        {"wrong value", "foot", Replaced(foot, "regular4=555555", "regular4=#555555"), "regular4 is not a color", 9},
        {"truncated", "foot", Cut(foot, foot.find("[colors]") + 4), "without its \"]\"", 2},
        {"missing", "windows-terminal", Replaced(json, "\"brightPurple\": \"#555555\",", ""), "no color brightPurple (ANSI color 13, bright magenta)", 0},
        {"wrong value", "windows-terminal", Replaced(json, "\"cyan\": \"#555555\"", "\"cyan\": 5"), "\"cyan\" is not a color: 5", 0},
        {"truncated", "windows-terminal", Cut(json, json.find("\"white\"")), "not JSON", 14},
        {"missing", "iterm2", Replaced(plist, "<key>Ansi 11 Color</key>", "<key>Ansi 11 Colour</key>"), "no color Ansi 11 Color (ANSI color 11, bright yellow)", 0},
        {"wrong value", "iterm2", Replaced(plist, "<real>0.3333333333</real>", "<real>1.5</real>"), "Ansi 0 Color Red Component is not a number from 0 to 1", 12},
        {"truncated", "iterm2", Cut(plist, plist.find("<key>Ansi 5 Color")), "not an XML property list: the text ends inside <dict>", 0},
        {"missing", "linux-console", Cut(console, console.find('\n') + 1), "no green line", 0},
        {"short line", "linux-console", Replaced(console, ",85\n", "\n"), "no red of console color 15 (bright white)", 1},
        {"wrong value", "linux-console", Replaced(console, "85,85,85", "85,256,85"), "is not a value 0..255", 1},
        {"missing", "base16", base16, "no color base0D (ANSI color 4, blue)", 0},
        {"wrong value", "base16", base16 + "base0D: \"12345z\"\n", "base0D is not a color: \"12345z\"", 11},
        {"truncated", "base16", "scheme: \"t\nbase00: \"000000\"\n", "not YAML", 0},
        {"missing", "ghostty", Replaced(ghostty, "palette = 9=#555555\n", ""), "no color palette = 9 (ANSI color 9, bright red)", 0},
        {"wrong value", "ghostty", Replaced(ghostty, "palette = 3=#555555", "palette = 3=#55555"), "palette color 3 is not a color: \"#55555\"", 8},
        {"no number", "ghostty", Replaced(ghostty, "palette = 3=#555555", "palette = #555555"), "a palette line is", 8},
        {"truncated", "ghostty", Cut(ghostty, ghostty.size() - 4), "palette color 15 is not a color: \"#555\"", 20},
        {"missing", "konsole", Replaced(konsole, "[Color4Intense]", "[Color4Faint]"), "no color Color4Intense (ANSI color 12, bright blue)", 0},
        {"wrong value", "konsole", Replaced(konsole, "[Color2]\nColor=85,85,85", "[Color2]\nColor=85,85"), "[Color2] Color is not a color: \"85,85\"", 16},
        {"truncated", "konsole", Cut(konsole, konsole.find("[Color3]") + 7), "without its \"]\"", 18},
        {"missing", "mintty", Replaced(mintty, "BoldBlue=", "BoldBleu="), "no color BoldBlue (ANSI color 12, bright blue)", 0},
        {"wrong value", "mintty", Replaced(mintty, "Green=85,85,85", "Green=85,85,256"), "Green is not a color: \"85,85,256\"", 7},
        {"missing", "putty", Replaced(putty, "\"Colour21\"", "\"Colour22\""), "no color Colour21 (ANSI color 15, bright white)", 0},
        {"wrong value", "putty", Replaced(putty, "\"Colour8\"=\"85,85,85\"", "\"Colour8\"=\"85;85;85\""), "Colour8 is not a color \"r,g,b\": \"\"85;85;85\"\"", 13},
        {"no header", "putty", putty.substr(putty.find('\n') + 1), "not a registry file", 1},
        {"two sessions", "putty", putty + "[HKEY_CURRENT_USER\\Software\\SimonTatham\\PuTTY\\Sessions\\other]\r\n\"Colour6\"=\"1,2,3\"\r\n", "colors of two sessions", 28},
        {"missing", "windows-console", Replaced(winconsole, "\"ColorTable06\"", "\"ColorTable6\""), "no color ColorTable06 (ANSI color 3, yellow)", 0},
        {"wrong value", "windows-console", Replaced(winconsole, "\"ColorTable01\"=dword:00555555", "\"ColorTable01\"=dword:5555"), "ColorTable01 is not a color", 6},
        {"missing", "wezterm", Replaced(wezterm, "brights = ", "brightz = "), "no color colors.brights[0] (ANSI color 8, bright black)", 0},
        {"seven colors", "wezterm", Replaced(wezterm, ", \"#555555\"]\nbrights", "]\nbrights"), "colors.ansi is a list of 8 colors, not 7", 6},
        {"wrong value", "wezterm", Replaced(wezterm, "ansi = [\"#555555\"", "ansi = [5"), "colors.ansi[0] is not a color: 5", 6},
        {"missing", "vscode", Replaced(vscode, "\"terminal.ansiBrightCyan\": \"#555555\",", ""), "no color terminal.ansiBrightCyan (ANSI color 14, bright cyan)", 0},
        {"wrong value", "vscode", Replaced(vscode, "\"terminal.ansiRed\": \"#555555\"", "\"terminal.ansiRed\": \"red\""), "\"terminal.ansiRed\" is not a color: \"red\"", 6},
        {"truncated", "vscode", Cut(vscode, vscode.find("\"terminal.ansiWhite")), "not JSON", 0},
        {"missing", "gogh", Replaced(gogh, "color_16: \"#555555\"\n", ""), "no color color_16 (ANSI color 15, bright white)", 0},
        {"wrong value", "gogh", Replaced(gogh, "color_03: \"#555555\"", "color_03: \"#5555\""), "color_03 is not a color: \"#5555\"", 8},
        {"fifteen colors", "tilix", Replaced(tilix, "        \"#555555\"\n    ]", "    ]"), "palette is a list of 16 colors, not 15", 0},
        {"no palette", "tilix", Replaced(tilix, "\"palette\"", "\"colors\""), "no color palette[0] (ANSI color 0, black)", 0},
        {"missing", "base24", Replaced(base24, "  base12: \"#555555\"\n", ""), "no color base12 (ANSI color 9, bright red)", 0},
        {"wrong value", "base24", Replaced(base24, "base16: \"#555555\"", "base16: \"555\""), "base16 is not a color: \"555\"", 29},
        {"beyond 24 bits", "windows-console", Replaced(winconsole, "dword:00555555", "dword:01555555"), "ColorTable00 is not a color", 5},
    };
    for (const Case& c : cases) {
        try {
            FormatNamed(c.format)->read(c.text);
            ADD_FAILURE() << c.format << " " << c.what << ": read\n" << c.text;
        } catch (const Refusal& refusal) {
            EXPECT_NE(refusal.message.find(c.message), std::string::npos)
                << c.format << " " << c.what << ": " << refusal.message;
            EXPECT_TRUE(c.line == 0 || refusal.line == c.line)
                << refusal.line << " " << c.format << " " << c.what << ": " << refusal.message;
        }
    }
}

TEST(RefusedInput, RegisterFilesThatAreNotExactlyOne) {
    const std::string good = "V" + std::string(48, '\x15');
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", "not a color register file"},
        {"E" + good.substr(1), "not a color register file"},
        {good.substr(0, 48), "this one is 48"},
        {good + "x", "this one is 50"},
        {good.substr(0, 20) + "\x40" + good.substr(21), "text color 6 has green 64"},
    };
    for (const auto& c : cases) {
        try {
            RegistersFromBytes(c.bytes);
            ADD_FAILURE() << c.message;
        } catch (const Refusal& refusal) {
            EXPECT_NE(refusal.message.find(c.message), std::string::npos) << refusal.message;
        }
    }
}

TEST(FormatDetection, RefusesWhatItCannotTellApart) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"hello\n", "no format rgbtheme knows"},
        {"color0 #000000\n*color1: #ff0000\n", "looks like both xresources and kitty"},
        {"#!/bin/sh\nprintf x\n", "only writes"},
        {"[/]\npalette=['rgb(0,0,0)']\n", "GNOME Terminal profile for dconf load (export only), which rgbtheme only writes"},
        {"vt.default_red=0,1 vt.default_grn=0,1\n", "only writes"},
        {"palette = 0=#000000\n[Color0]\nColor=0,0,0\n", "looks like both ghostty and konsole"},
    };
    for (const auto& c : cases) {
        try {
            DetectedFormat(c.text);
            ADD_FAILURE() << c.text;
        } catch (const Refusal& refusal) {
            EXPECT_NE(refusal.message.find(c.message), std::string::npos) << refusal.message;
        }
    }
}

}  // namespace
