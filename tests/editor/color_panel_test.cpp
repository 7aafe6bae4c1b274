// RGBEDIT's register panel against the cells it writes.
#include <gtest/gtest.h>

#include "common/color_registers.h"
#include "editor/color_panel.h"
#include "editor/frame_sets.h"
#include "tests/support/screen_reading.h"
#include "toolkit/frame.h"

namespace {
const int RedRow = 20, GreenRow = 22, BlueRow = 24;

class ColorPanel : public ::testing::Test {
protected:
    void SetUp() override {
        FillCells(Untouched);
        for (auto& c : WorkingColors.colors) c = ColorTriple{0, 0, 0};
    }
};

struct BarCase {
    uint8_t value;
    int cells;
    const char* percent;
};

// The bar and the percentage for values at and between the edges; a value
// above 63 only comes from a file and is cut at the field's end.
const BarCase BarCases[] = {
    {0, 0, "0%  "},   {1, 1, "1%  "},     {32, 32, "50% "},  {40, 40, "63% "},
    {62, 62, "98% "}, {63, 63, "100%"}, {64, 63, "101%"}, {255, 63, "404%"},
};

TEST_F(ColorPanel, BarAndPercentageForEachValue) {
    for (const BarCase& c : BarCases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        WorkingColors.colors[5] = ColorTriple{c.value, 0, c.value};
        DrawColorPanel(1, 13, 5, BeamRed);
        for (int row : {RedRow, BlueRow}) {
            uint8_t bar = row == RedRow ? 0x4C : 0x19;
            EXPECT_EQ(CharsAt(row, 11, c.cells), std::string(c.cells, '\xB0'));
            EXPECT_TRUE(AllAttributes(row, 11, c.cells, bar));
            EXPECT_EQ(CharsAt(row, 11 + c.cells, 63 - c.cells), std::string(63 - c.cells, ' '));
            EXPECT_TRUE(AllAttributes(row, 11 + c.cells, 63 - c.cells, 0x00));
            EXPECT_EQ(CharAt(row, 74), 0xB3) << "divider overwritten";
            EXPECT_EQ(CharsAt(row, 75, 4), c.percent);
            EXPECT_TRUE(AllAttributes(row, 75, 4, 0x03));
            EXPECT_EQ(CharAt(row, 79), 0xBA);
        }
        EXPECT_EQ(CharsAt(GreenRow, 75, 4), "0%  ");
    }
}

TEST_F(ColorPanel, FrameTableConnectorAndMarker) {
    DrawColorPanel(1, 13, 0, BeamRed);
    EXPECT_EQ(CharsAt(18, 2, 78), "\xC9" + std::string(26, '\xCD') + " Color register : Black " +
                                      std::string(26, '\xCD') + "\xBB");
    EXPECT_TRUE(AllAttributes(18, 29, 24, 0x0F));
    EXPECT_EQ(CharsAt(19, 2, 78), "\xC7" + std::string(7, '\xC4') + "\xC2" +
                                      std::string(63, '\xC4') + "\xC2" + std::string(4, '\xC4') +
                                      "\xB6");
    EXPECT_EQ(CharsAt(20, 2, 9), "\xBA\x10Red\x11  \xB3");
    EXPECT_EQ(CharsAt(21, 2, 10), "\xC7" + std::string(7, '\xC4') + "\xC5\xC4");
    EXPECT_EQ(CharsAt(22, 1, 10), "\xC0\xB6 Green \xB3");
    EXPECT_EQ(CharsAt(24, 2, 9), "\xBA Blue  \xB3");
    EXPECT_EQ(CharsAt(25, 2, 78), "\xC8" + std::string(7, '\xCD') + "\xCF" +
                                      std::string(63, '\xCD') + "\xCF" + std::string(4, '\xCD') +
                                      "\xBC");
    for (int row = 18; row <= 21; ++row) EXPECT_EQ(CharAt(row, 1), 0xB3) << row;
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(GetCell(row, 1), Untouched) << row;
    EXPECT_TRUE(AllAttributes(20, 3, 5, 0x0F));
    EXPECT_EQ(AttributeAt(20, 8), 0x03);
    EXPECT_EQ(CharAt(23, 80), Untouched & 0xFF);
    EXPECT_EQ(0, memcmp(CurrentFrameSet.chars, FrameSets[DoubleFrameSet].chars, 6));
}

TEST_F(ColorPanel, TitleIsCentredOnItsLength) {
    struct {
        uint8_t color;
        int column;
        const char* title;
    } const cases[] = {
        {4, 30, " Color register : Red "},
        {0, 29, " Color register : Black "},
        {13, 25, " Color register : Light magenta "},
    };
    for (const auto& c : cases) {
        DrawColorPanel(1, 13, c.color, BeamRed);
        EXPECT_EQ(CharsAt(18, c.column, static_cast<int>(strlen(c.title))), c.title);
        EXPECT_EQ(CharAt(18, c.column - 1), 0xCD);
    }
}

TEST_F(ColorPanel, MovingTheMarkerLeavesNoArrowBehind) {
    DrawColorPanel(1, 13, 2, BeamBlue);
    EXPECT_EQ(CharsAt(24, 3, 6), "\x10" "Blue\x11");
    DrawColorPanel(1, 13, 2, BeamRed);
    EXPECT_EQ(CharsAt(24, 3, 6), " Blue ");
    EXPECT_EQ(CharsAt(20, 3, 5), "\x10Red\x11");
    DrawColorPanel(1, 13, 2, 0);
    EXPECT_EQ(CharsAt(20, 3, 5), " Red ");
}

// The one-beam redraw after a step touches that beam's bar and percentage
// and nothing else; a value that is no beam draws nothing.
TEST_F(ColorPanel, OneBeamRedrawTouchesOnlyItsRow) {
    WorkingColors.colors[3] = ColorTriple{10, 40, 20};
    DrawColorPanel(1, 13, 3, BeamRed);
    std::vector<uint16_t> before = AllCells();
    WorkingColors.colors[3] = ColorTriple{11, 39, 21};
    DrawBeamBar(1, 13, 3, BeamGreen);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            bool changed = GetCell(row, column) != before[(row - 1) * ScreenColumns + column - 1];
            bool expected = row == GreenRow && (column == 50 || column == 76);
            EXPECT_EQ(changed, expected) << row << "," << column;
        }
    EXPECT_EQ(CharsAt(GreenRow, 75, 4), "61% ");
    before = AllCells();
    for (Beam notABeam : {0, 4, 255}) DrawBeamBar(1, 13, 3, notABeam);
    EXPECT_EQ(before, AllCells());
    DrawAllBeamBars(1, 13, 3);
    EXPECT_EQ(CharsAt(RedRow, 75, 4), "17% ");
    EXPECT_EQ(CharsAt(BlueRow, 75, 4), "33% ");
}

TEST_F(ColorPanel, DefaultResetOfColorFourShowsItsQuirk) {
    WorkingColors.colors[4] = ColorTriple{48, 0, 0};
    DrawColorPanel(1, 13, 4, BeamRed);
    EXPECT_EQ(CharsAt(RedRow, 11, 49), std::string(48, '\xB0') + " ");
    EXPECT_EQ(CharsAt(RedRow, 75, 4), "76% ");
    EXPECT_EQ(CharsAt(GreenRow, 11, 1), " ");
}
}  // namespace
