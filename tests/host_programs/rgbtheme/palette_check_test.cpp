// check's figures against pairs worked out by hand from WCAG 2's formulas,
// the simulation against the published matrices, and what --strict takes.
#include <gtest/gtest.h>

#include <cmath>

#include "host_programs/rgbtheme/color_measures.h"
#include "host_programs/rgbtheme/palette_check.h"

namespace {

TEST(Contrast, IsTheWcagRatioOfTheTwoLuminances) {
    const struct {
        Rgb a, b;
        double ratio;
    } cases[] = {
        {{255, 255, 255}, {0, 0, 0}, 21.0},
        {{0, 0, 0}, {255, 255, 255}, 21.0},  // either way round
        {{0, 0, 0}, {0, 0, 0}, 1.0},
        // #aaaaaa: ((0.6667 + 0.055) / 1.055)^2.4 = 0.40198; (0.40198 + 0.05) / 0.05
        {{170, 170, 170}, {0, 0, 0}, 9.040},
        // #555555: 0.09084
        {{85, 85, 85}, {0, 0, 0}, 2.817},
        // #0000aa: 0.0722 * 0.40198 = 0.02902
        {{0, 0, 170}, {0, 0, 0}, 1.580},
        // #aa0000 on #aaaaaa: (0.40198 + 0.05) / (0.2126 * 0.40198 + 0.05)
        {{170, 0, 0}, {170, 170, 170}, 3.337},
        // Below the linear knee: 8 / 255 / 12.92 = 0.002428
        {{8, 8, 8}, {0, 0, 0}, 1.0486},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.002)
            << int(c.a.red) << "," << int(c.a.green) << "," << int(c.a.blue);
}

TEST(ColorVision, PureRedIsSeenThroughEachMatrix) {
    const LinearRgb red{1, 0, 0};
    const struct {
        const char* name;
        LinearRgb seen;
    } cases[] = {
        {"protan", {0.152286, 0.114503, 0.0}},  // the third row's -0.003882 clipped
        {"deutan", {0.367322, 0.280085, 0.0}},
        {"tritan", {1.0, 0.0, 0.004733}},       // 1.255528 clipped, -0.078411 clipped
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(Deficiencies[i].name, cases[i].name);
        const LinearRgb got = Simulated(Deficiencies[i], red);
        EXPECT_NEAR(got.red, cases[i].seen.red, 1e-9) << cases[i].name;
        EXPECT_NEAR(got.green, cases[i].seen.green, 1e-9) << cases[i].name;
        EXPECT_NEAR(got.blue, cases[i].seen.blue, 1e-9) << cases[i].name;
    }
    // Delta E of black and white is their 100 of lightness.
    EXPECT_NEAR(ColorDistance({0, 0, 0}, {1, 1, 1}), 100.0, 0.05);
}

ColorRegisterSet Grays(uint8_t seven, uint8_t bright) {
    ColorRegisterSet set;
    for (int c = 0; c < 16; ++c) set.colors[c] = ColorTriple{bright, bright, bright};
    set.colors[0] = ColorTriple{0, 0, 0};
    set.colors[7] = ColorTriple{seven, seven, seven};
    return set;
}

TEST(PaletteCheck, StrictTakesSevenAndTheBrightColorsOnZero) {
    // Level 42 is #aaaaaa (9.0:1); 21 is #555555 (2.8:1); 30 is #797979 (4.8:1).
    const struct {
        uint8_t seven, bright;
        bool passes;
        const char* says;
    } cases[] = {
        {42, 63, true, "of 7 and the bright colors 8..15: none"},
        {21, 63, false, "7 light gray (2.8:1)"},
        {42, 21, false, "8 dark gray (2.8:1), 9 light blue (2.8:1)"},
        {42, 30, true, "none"},
    };
    for (const auto& c : cases) {
        const PaletteCheck check = CheckedPalette(Grays(c.seven, c.bright));
        EXPECT_EQ(check.strictPasses, c.passes) << int(c.seven) << " " << int(c.bright);
        EXPECT_NE(check.report.find(c.says), std::string::npos) << check.report;
    }
}

TEST(PaletteCheck, MarksEachPairBelowTheTwoThresholds) {
    const std::string report = CheckedPalette(Grays(21, 30)).report;
    // 7 on 0 is 2.8: "!"; 15 on 0 is 4.8: unmarked; 15 on 7 is 1.7.
    EXPECT_NE(report.find("\n 7 light gray           2.8!"), std::string::npos) << report;
    EXPECT_NE(report.find("\n15 white                4.8    1.0!"), std::string::npos) << report;
    // Full blue on black is 2.4:1 (0.0722 + 0.05) / 0.05, full red 5.3:1.
    ColorRegisterSet set = Grays(42, 63);
    set.colors[1] = ColorTriple{0, 0, 63};
    set.colors[4] = ColorTriple{63, 0, 0};
    const std::string colored = CheckedPalette(set).report;
    EXPECT_NE(colored.find("\n 1 blue                 2.4!"), std::string::npos) << colored;
    EXPECT_NE(colored.find("\n 4 red                  5.3 "), std::string::npos) << colored;
}

TEST(PaletteCheck, NamesThePairsADeficiencyRunsTogether) {
    // Each pair is far apart to normal vision (Delta E 30 or more) and to
    // the other two deficiencies, and within 5 to this one.
    const struct {
        const char* deficiency;
        ColorTriple green, red;
    } cases[] = {
        {"protan", {63, 0, 0}, {0, 28, 0}},
        {"deutan", {0, 40, 0}, {42, 28, 7}},
        {"tritan", {0, 27, 0}, {0, 27, 18}},
    };
    for (const auto& c : cases) {
        ColorRegisterSet set = Grays(42, 63);
        set.colors[2] = c.green;
        set.colors[4] = c.red;
        const std::string report = CheckedPalette(set).report;
        for (const Deficiency& deficiency : Deficiencies) {
            const size_t from = report.find(std::string("  ") + deficiency.name + " (");
            const size_t to = report.find("from the background", from);
            const bool listed = report.substr(from, to - from).find("2 green / 4 red") != std::string::npos;
            EXPECT_EQ(listed, std::string(deficiency.name) == c.deficiency)
                << c.deficiency << " pair under " << deficiency.name << ":\n" << report;
        }
    }
}

}  // namespace
