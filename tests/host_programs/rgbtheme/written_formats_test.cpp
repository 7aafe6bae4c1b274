// The formats written for a program that reads no file of its own, and the
// base schemes, hold the colors in the order and form their readers take.
#include <gtest/gtest.h>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/format_detection.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/palette_conversion.h"
#include "host_programs/rgbtheme/register_file_bytes.h"

namespace {

// The VGA's sixteen colors after power-on, in ANSI order.
Theme Vga() {
    Theme theme{"vga", {}};
    const uint32_t colors[16] = {0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa,
                                 0x00aaaa, 0xaaaaaa, 0x555555, 0xff5555, 0x55ff55, 0xffff55,
                                 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff};
    for (int n = 0; n < 16; ++n)
        theme.ansi[n] = Rgb{static_cast<uint8_t>(colors[n] >> 16), static_cast<uint8_t>(colors[n] >> 8),
                            static_cast<uint8_t>(colors[n])};
    return theme;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WrittenFormats, HoldTheColorsInTheOrderTheirReadersTake) {
    const Theme vga = Vga();
    const struct {
        const char* format;
        const char* part;
    } cases[] = {
        // The PC's order: blue is 1, brown 6.
        {"dosbox-x", "[ttf]\ncolors = #000000 #0000aa #00aa00 #00aaaa #aa0000 #aa00aa #aa5500 #aaaaaa "
                     "#555555 #5555ff #55ff55 #55ffff #ff5555 #ff55ff #ffff55 #ffffff\n"},
        {"windows-console", "\"ColorTable01\"=dword:00aa0000\r\n"},
        {"windows-console", "\"ColorTable06\"=dword:000055aa\r\n"},
        // The console's order, as the kernel's own default arrays.
        {"linux-cmdline", "\nvt.default_red=0,170,0,170,0,170,0,170,85,255,85,255,85,255,85,255 "
                          "vt.default_grn=0,0,170,85,0,0,170,170,85,85,255,255,85,85,255,255 "
                          "vt.default_blu=0,0,0,0,170,170,170,170,85,85,85,85,255,255,255,255\n"},
        // PuTTY's: default foreground, bold, background, bold, cursor text, cursor.
        {"putty", "\"Colour0\"=\"170,170,170\"\r\n\"Colour1\"=\"255,255,255\"\r\n\"Colour2\"=\"0,0,0\"\r\n"
                  "\"Colour3\"=\"85,85,85\"\r\n\"Colour4\"=\"0,0,0\"\r\n\"Colour5\"=\"170,170,170\"\r\n"
                  "\"Colour6\"=\"0,0,0\"\r\n\"Colour7\"=\"85,85,85\"\r\n\"Colour8\"=\"170,0,0\"\r\n"},
        {"putty", "\"Colour12\"=\"170,85,0\"\r\n\"Colour13\"=\"255,255,85\"\r\n"},
        {"gnome-terminal", "\npalette=['rgb(0,0,0)', 'rgb(170,0,0)', 'rgb(0,170,0)', 'rgb(170,85,0)', "
                           "'rgb(0,0,170)', 'rgb(170,0,170)', 'rgb(0,170,170)', 'rgb(170,170,170)', "
                           "'rgb(85,85,85)', 'rgb(255,85,85)', 'rgb(85,255,85)', 'rgb(255,255,85)', "
                           "'rgb(85,85,255)', 'rgb(255,85,255)', 'rgb(85,255,255)', 'rgb(255,255,255)']\n"},
        {"gnome-terminal", "\nforeground-color='rgb(170,170,170)'\nbackground-color='rgb(0,0,0)'\n"},
        {"konsole", "[Color3]\nColor=170,85,0\n"},
        {"konsole", "[Color3Intense]\nColor=255,255,85\n"},
        {"mintty", "\nYellow=170,85,0\n"},
        {"ghostty", "\npalette = 11=#ffff55\n"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatNamed(c.format)->write(vga);
        EXPECT_TRUE(Holds(text, c.part)) << c.format << ":\n" << text;
    }
}

TEST(WrittenFormats, GnomeProfileIsNamedForItsSchemeAndQuotesTheName) {
    Theme vga = Vga();
    vga.name = "it's";
    const std::string once = WriteGnomeTerminal(vga), again = WriteGnomeTerminal(vga);
    EXPECT_EQ(once, again);
    EXPECT_TRUE(Holds(once, "\nvisible-name='it\\'s'\n")) << once;
    vga.ansi[4].blue = 0xab;
    const std::string other = WriteGnomeTerminal(vga);
    const size_t at = once.find("profiles:/:");
    EXPECT_NE(once.substr(at, 48), other.substr(at, 48));
}

TEST(BaseSchemes, Base16KeepsTheColorsItHoldsAndBase24AllSixteen) {
    // Levels that differ in every color.
    ColorRegisterSet set;
    for (int color = 0; color < 16; ++color)
        set.colors[color] = ColorTriple{static_cast<uint8_t>(4 * color), static_cast<uint8_t>(63 - 4 * color),
                                        static_cast<uint8_t>((23 * color + 5) % 64)};
    Theme theme = ThemeOf(set);
    theme.name = "t\"\\";
    const std::string base16 = WriteBase16(theme);
    EXPECT_TRUE(Holds(base16, "\nsystem: \"base16\"\nname: \"t\\\"\\\\\"\n")) << base16;
    EXPECT_STREQ(DetectedFormat(base16).name, "base16");
    const Theme back = ReadBase16(base16);
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 15}) EXPECT_EQ(back.ansi[n], theme.ansi[n]) << n;
    for (int n = 9; n <= 14; ++n) EXPECT_EQ(back.ansi[n].red, back.ansi[n - 8].red + (255 - back.ansi[n - 8].red) / 3);
    const std::string base24 = WriteBase24(theme);
    EXPECT_TRUE(Holds(base24, "\nsystem: \"base24\"\n")) << base24;
    // base24's own places: ANSI 0 in base01, bright red in base12, bright blue in base16.
    EXPECT_TRUE(Holds(base24, "\n  base01: \"" + HexColor(theme.ansi[0]) + "\"\n")) << base24;
    EXPECT_TRUE(Holds(base24, "\n  base12: \"" + HexColor(theme.ansi[9]) + "\"\n")) << base24;
    EXPECT_TRUE(Holds(base24, "\n  base16: \"" + HexColor(theme.ansi[12]) + "\"\n")) << base24;
    EXPECT_TRUE(Holds(base24, "\n  base09: \"" + HexColor(theme.ansi[3]) + "\"\n")) << base24;
}

TEST(RegistryFiles, AreReadInTheUtf16RegeditWrites) {
    const std::string plain = WritePutty(Vga());
    std::string utf16 = "\xFF\xFE";
    for (char c : plain) utf16 += std::string(1, c) + '\0';
    EXPECT_STREQ(DetectedFormat(utf16).name, "putty");
    EXPECT_EQ(ReadPutty(utf16).ansi, Vga().ansi);
    EXPECT_THROW(ReadPutty(utf16.substr(0, utf16.size() - 1)), Refusal);
}

TEST(Mintty, TakesOptionNamesInAnyCaseAndColorsInEachForm) {
    std::string rc;
    const char* names[8] = {"black", "RED", "Green", "yellow", "Blue", "magenta", "Cyan", "white"};
    for (int n = 0; n < 8; ++n) rc += std::string(names[n]) + "=1,2," + std::to_string(n) + "\n";
    for (int n = 0; n < 8; ++n) rc += "bold" + std::string(names[n]) + (n % 2 ? "=#0a0b0c\n" : "=rgb:0a/0b/0c\n");
    const Theme theme = ReadMintty(rc);
    EXPECT_EQ(theme.ansi[5], (Rgb{1, 2, 5}));
    EXPECT_EQ(theme.ansi[13], (Rgb{10, 11, 12}));
    EXPECT_EQ(theme.ansi[14], (Rgb{10, 11, 12}));
    EXPECT_STREQ(DetectedFormat(rc).name, "mintty");
}

TEST(Ghostty, LeavesThe256ColorCubeAndOtherKeysAlone) {
    std::string config = "font-size = 12\n# palette = 0=#zzzzzz\n";
    for (int n = 0; n < 16; ++n) config += "palette = " + std::to_string(n) + "=" + (n % 2 ? "#" : "") + "0000" + HexByte(static_cast<uint8_t>(n)) + "\n";
    config += "palette = 200=#ffffff\n";
    const Theme theme = ReadGhostty(config);
    EXPECT_EQ(theme.ansi[15], (Rgb{0, 0, 15}));
    EXPECT_EQ(theme.ansi[4], (Rgb{0, 0, 4}));
    EXPECT_THROW(ReadGhostty(config + "palette = 256=#ffffff\n"), Refusal);
}

}  // namespace
