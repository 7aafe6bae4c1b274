// Every format that can hold a register file gives it back byte for byte,
// and is found again from its own text.
#include <gtest/gtest.h>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/format_detection.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/palette_conversion.h"
#include "host_programs/rgbtheme/register_file_bytes.h"

namespace {

// Two sets that between them put every level 0..63 in every beam.
ColorRegisterSet Levels(int shift) {
    ColorRegisterSet set;
    for (int color = 0; color < 16; ++color) {
        auto level = [&](int beam) { return static_cast<uint8_t>((3 * color + beam + shift) % 64); };
        set.colors[color] = ColorTriple{level(0), level(1), level(2)};
    }
    return set;
}

class Format : public testing::TestWithParam<ThemeFormat> {};

TEST_P(Format, GivesTheRegisterFileBackByteForByte) {
    const ThemeFormat& format = GetParam();
    for (int shift : {0, 48, 32}) {
        const std::string bytes = BytesOfRegisters(Levels(shift));
        Theme theme = ThemeOf(RegistersFromBytes(bytes));
        theme.name = "levels";
        const std::string text = format.write(theme);
        EXPECT_EQ(BytesOfRegisters(RegistersOf(format.read(text))), bytes) << text;
        EXPECT_STREQ(DetectedFormat(text).name, format.name) << text;
    }
}

std::vector<ThemeFormat> BothWays() {
    std::vector<ThemeFormat> formats;
    for (size_t i = 0; i < ThemeFormatCount; ++i)
        if (ThemeFormats[i].read && ThemeFormats[i].write && ThemeFormats[i].exact) formats.push_back(ThemeFormats[i]);
    return formats;
}

INSTANTIATE_TEST_SUITE_P(BothWays, Format, testing::ValuesIn(BothWays()),
                         [](const testing::TestParamInfo<ThemeFormat>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(ShellScript, PaintsEachAnsiColorWithItsEightBitValue) {
    Theme theme{"t", {}};
    for (int n = 0; n < 16; ++n) theme.ansi[n] = Rgb{static_cast<uint8_t>(n), 0x80, 0xff};
    const std::string script = WriteShellScript(theme);
    EXPECT_EQ(script.rfind("#!/bin/sh\n", 0), 0u);
    EXPECT_NE(script.find("printf '\\033]4;12;rgb:0c/80/ff\\033\\\\'\n"), std::string::npos) << script;
    EXPECT_NE(script.find("printf '\\033]10;rgb:07/80/ff\\033\\\\'\n"), std::string::npos) << script;
    EXPECT_NE(script.find("printf '\\033]11;rgb:00/80/ff\\033\\\\'\n"), std::string::npos) << script;
    EXPECT_THROW(DetectedFormat(script), Refusal);
}

TEST(WindowsTerminal, TakesTheOneSchemeOfSettingsWithComments) {
    std::string scheme = "{\"name\": \"s\"";
    const char* keys[16] = {"black", "red", "green", "yellow", "blue", "purple", "cyan", "white",
                            "brightBlack", "brightRed", "brightGreen", "brightYellow",
                            "brightBlue", "brightPurple", "brightCyan", "brightWhite"};
    for (int n = 0; n < 16; ++n) scheme += std::string(", \"") + keys[n] + "\": \"#0000" + HexByte(static_cast<uint8_t>(n)) + "\"";
    scheme += "}";
    const std::string settings = "// settings.json\n{\"profiles\": {}, /* the one */ \"schemes\": [" + scheme + "]}\n";
    const Theme theme = ReadWindowsTerminal(settings);
    EXPECT_EQ(theme.name, "s");
    EXPECT_EQ(theme.ansi[13], (Rgb{0, 0, 13}));
    EXPECT_THROW(ReadWindowsTerminal("{\"schemes\": [" + scheme + ", " + scheme + "]}"), Refusal);
}

TEST(ConsolePalette, ReadsTheSixteenLinesOfHexTooAsTheVgaPalette) {
    const char* vga[16] = {"#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA",
                           "#00AAAA", "#AAAAAA", "#555555", "#FF5555", "#55FF55", "#FFFF55",
                           "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF"};
    std::string text;
    for (const char* line : vga) text += std::string(line) + "\n";
    EXPECT_STREQ(DetectedFormat(text).name, "linux-console");
    const ColorRegisterSet set = RegistersOf(ReadConsolePalette(text));
    const ColorTriple brown = set.colors[6], blue = set.colors[1], white = set.colors[15];
    EXPECT_EQ((std::vector<int>{brown.red, brown.green, brown.blue}), (std::vector<int>{42, 21, 0}));
    EXPECT_EQ((std::vector<int>{blue.red, blue.green, blue.blue}), (std::vector<int>{0, 0, 42}));
    EXPECT_EQ((std::vector<int>{white.red, white.green, white.blue}), (std::vector<int>{63, 63, 63}));
    try {
        ReadConsolePalette(text.substr(0, text.rfind("#FFFFFF")));
        ADD_FAILURE() << "fifteen lines read";
    } catch (const Refusal& refusal) {
        EXPECT_NE(refusal.message.find("no console color 15 (bright white)"), std::string::npos)
            << refusal.message;
    }
}

TEST(Base16, TakesTheTerminalColorsFromTheirBaseColorsAndMakesTheBrightOnes) {
    std::string yaml = "scheme: \"t\"\n";
    for (int i = 0; i < 16; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "base0%X: \"%02x%02x%02x\"\n", i, 16 * i, 16 * i, 255 - 16 * i);
        yaml += line;
    }
    const Theme theme = ReadBase16(yaml);
    const int base[16] = {0x0, 0x8, 0xB, 0xA, 0xD, 0xE, 0xC, 0x5,
                          0x3, 0x8, 0xB, 0xA, 0xD, 0xE, 0xC, 0x7};
    for (int n = 0; n < 16; ++n) {
        const int b = 16 * base[n];
        // Bright 1..6: every beam a third of the way from the normal to 255.
        const Rgb wanted = n >= 9 && n <= 14
                               ? Rgb{static_cast<uint8_t>(b + (255 - b) / 3),
                                     static_cast<uint8_t>(b + (255 - b) / 3),
                                     static_cast<uint8_t>(255 - b + b / 3)}
                               : Rgb{static_cast<uint8_t>(b), static_cast<uint8_t>(b),
                                     static_cast<uint8_t>(255 - b)};
        EXPECT_EQ(theme.ansi[n], wanted) << n;
    }
    EXPECT_EQ(theme.name, "t");
    EXPECT_STREQ(DetectedFormat(yaml).name, "base16");
    // The newer schemes put them under "palette", with a "#".
    std::string nested = "system: \"base16\"\nname: \"n\"\npalette:\n";
    for (int i = 0; i < 16; ++i)
        nested += "  base0" + std::string(1, "0123456789ABCDEF"[i]) + (i == 8 ? ": \"#cc6666\"\n" : ": \"#102030\"\n");
    // Tomorrow Night's red #cc6666 is shown bright as #dd9999.
    EXPECT_EQ(ReadBase16(nested).ansi[1], (Rgb{0xcc, 0x66, 0x66}));
    EXPECT_EQ(ReadBase16(nested).ansi[9], (Rgb{0xdd, 0x99, 0x99}));
}

}  // namespace

namespace {

// A foot colors section of sixteen colors, each "rr0000" with rr = n + add.
std::string FootSection(const char* header, int add) {
    std::string text = std::string(header) + "\n";
    const char* names[2] = {"regular", "bright"};
    for (int n = 0; n < 16; ++n) {
        char line[40];
        std::snprintf(line, sizeof line, "%s%d=%02x0000\n", names[n / 8], n % 8, n + add);
        text += line;
    }
    return text;
}

TEST(Foot, ReadsTheThemeFootStartsWithAndEitherOneByName) {
    const std::string dark = FootSection("[colors-dark]", 0x10), light = FootSection("[colors-light]", 0x40),
                      old = FootSection("[colors]", 0x20);
    const struct {
        const char* what;
        std::string text;
        Theme (*read)(const std::string&);
        int red;  // of ANSI color 1, or -1: refused
        const char* message;
    } cases[] = {
        {"both, dark first", dark + light, ReadFoot, 0x11, ""},
        {"both, light started", "[main]\ninitial-color-theme=light\n" + dark + light, ReadFoot, 0x41, ""},
        {"both, light named", dark + light, ReadFootLight, 0x41, ""},
        {"light started, dark named", "[main]\ninitial-color-theme=light\n" + dark + light, ReadFootDark, 0x11, ""},
        {"the old section is the dark one", old, ReadFoot, 0x21, ""},
        {"foot 1.23's second theme is the light one", "[main]\ninitial-color-theme=2\n" + old +
                                                      FootSection("[colors2]", 0x30), ReadFoot, 0x31, ""},
        {"light only", "[main]\ninitial-color-theme=light\n" + light, ReadFoot, 0x41, ""},
        {"light only, not started", light, ReadFoot, -1, "--format foot-light reads the light one"},
        {"dark only, light named", dark, ReadFootLight, -1, "--format foot-dark reads the dark one"},
    };
    for (const auto& c : cases) {
        try {
            const Theme theme = c.read(c.text);
            EXPECT_EQ(theme.ansi[1].red, c.red) << c.what;
        } catch (const Refusal& refusal) {
            EXPECT_EQ(c.red, -1) << c.what << ": " << refusal.message;
            EXPECT_NE(refusal.message.find(c.message), std::string::npos) << c.what << ": " << refusal.message;
        }
        EXPECT_STREQ(DetectedFormat(c.text).name, "foot") << c.what;
    }
}

TEST(Iterm2, ReadsEachColorInTheColorSpaceItNames) {
    Theme theme{"t", {}};
    for (int n = 0; n < 16; ++n) theme.ansi[n] = Rgb{204, 102, 51};  // 0.8, 0.4, 0.2
    const std::string srgb = WriteIterm2(theme);
    auto named = [&](const std::string& space) {
        std::string text = srgb;
        const std::string from = "<key>Color Space</key>\n\t\t<string>sRGB</string>";
        text.replace(text.find(from), from.size(), space);
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        Rgb color0;
    } cases[] = {
        {"sRGB as it stands", srgb, {204, 102, 51}},
        {"P3 made sRGB", named("<key>Color Space</key><string>P3</string>"), {219, 94, 31}},
        {"Calibrated as it stands", named("<key>Color Space</key><string>Calibrated</string>"), {204, 102, 51}},
        {"no color space as it stands", named(""), {204, 102, 51}},
    };
    for (const auto& c : cases) {
        const Theme read = ReadIterm2(c.text);
        EXPECT_EQ(read.ansi[0], c.color0) << c.what;
        EXPECT_EQ(read.ansi[1], (Rgb{204, 102, 51})) << c.what;
    }
    try {
        ReadIterm2(named("<key>Color Space</key>\n\t\t<string>Device</string>"));
        ADD_FAILURE() << "a Device color read";
    } catch (const Refusal& refusal) {
        EXPECT_NE(refusal.message.find("in the color space \"Device\""), std::string::npos) << refusal.message;
        EXPECT_EQ(refusal.line, 10);
    }
}

}  // namespace
