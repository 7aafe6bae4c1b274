// PALEDIT's register panel against the cells it writes.
#include <gtest/gtest.h>

#include "common/palette_registers.h"
#include "editor/frame_sets.h"
#include "editor/palette_panel.h"
#include "tests/support/screen_reading.h"
#include "toolkit/frame.h"

namespace {
class PalettePanel : public ::testing::Test {
protected:
    void SetUp() override {
        FillCells(Untouched);
        for (auto& v : WorkingPalette.values) v = 0;
    }
};

struct LevelCase {
    uint8_t value;
    int red, green, blue;  // bar cells
    const char* percents[3];
};

// Bits 6 and 7 belong to no beam and show nowhere.
const LevelCase LevelCases[] = {
    {0x14, 16, 8, 0, {"66% ", "33% ", "0%  "}},
    {0x3F, 24, 24, 24, {"100%", "100%", "100%"}},
    {0x00, 0, 0, 0, {"0%  ", "0%  ", "0%  "}},
    {0xC0, 0, 0, 0, {"0%  ", "0%  ", "0%  "}},
    {0xE1, 8, 0, 16, {"33% ", "0%  ", "66% "}},
};

TEST_F(PalettePanel, BarsAndPercentagesForEachLevel) {
    for (const LevelCase& c : LevelCases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        WorkingPalette.values[6] = c.value;
        DrawPalettePanel(1, 13, 6, BeamRed);
        const int rows[3] = {20, 22, 24};
        const int cells[3] = {c.red, c.green, c.blue};
        const uint8_t bars[3] = {0x4C, 0x2A, 0x19};
        for (int b = 0; b < 3; ++b) {
            int row = rows[b], n = cells[b];
            EXPECT_EQ(CharsAt(row, 13, n), std::string(n, '\xB0'));
            EXPECT_TRUE(AllAttributes(row, 13, n, bars[b]));
            EXPECT_EQ(CharsAt(row, 13 + n, 24 - n), std::string(24 - n, ' '));
            EXPECT_TRUE(AllAttributes(row, 13 + n, 24 - n, 0x03));
            EXPECT_EQ(CharAt(row, 37), 0xB3);
            EXPECT_EQ(CharsAt(row, 38, 4), c.percents[b]);
            EXPECT_EQ(CharAt(row, 42), 0xBA);
        }
    }
}

TEST_F(PalettePanel, FrameTableAndConnector) {
    DrawPalettePanel(1, 13, 1, BeamRed);
    EXPECT_EQ(CharsAt(18, 2, 41), "\xC9" + std::string(11, '\xCD') + " Register : Blue " +
                                      std::string(11, '\xCD') + "\xBB");
    EXPECT_EQ(CharsAt(19, 2, 41), "\xC7" + std::string(9, '\xC4') + "\xC2" +
                                      std::string(24, '\xC4') + "\xC2" + std::string(4, '\xC4') +
                                      "\xB6");
    EXPECT_EQ(CharsAt(20, 2, 11), "\xBA \x10Red\x11   \xB3");
    EXPECT_EQ(CharsAt(21, 12, 1), "\xC5");
    EXPECT_EQ(CharsAt(22, 1, 12), "\xC0\xB6  Green  \xB3");
    EXPECT_EQ(CharsAt(24, 2, 11), "\xBA  Blue   \xB3");
    EXPECT_EQ(CharsAt(25, 2, 41), "\xC8" + std::string(9, '\xCD') + "\xCF" +
                                      std::string(24, '\xCD') + "\xCF" + std::string(4, '\xCD') +
                                      "\xBC");
    for (int row = 18; row <= 21; ++row) EXPECT_EQ(CharAt(row, 1), 0xB3) << row;
    EXPECT_EQ(0, memcmp(CurrentFrameSet.chars, FrameSets[DoubleFrameSet].chars, 6));
}

TEST_F(PalettePanel, NeverWritesOutsideItsColumns) {
    for (uint8_t color = 0; color < 16; ++color) {
        WorkingPalette.values[color] = 0x3F;
        DrawPalettePanel(1, 13, color, BeamRed);
    }
    for (int row = 18; row <= 25; ++row)
        for (int column = 43; column <= 80; ++column)
            EXPECT_EQ(GetCell(row, column), Untouched) << row << "," << column;
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(GetCell(row, 1), Untouched) << row;
    for (int row = 1; row <= 17; ++row)
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(GetCell(row, column), Untouched) << row << "," << column;
}

TEST_F(PalettePanel, TitleIsCentredOnItsLength) {
    DrawPalettePanel(1, 13, 13, BeamRed);
    EXPECT_EQ(CharsAt(18, 9, 26), " Register : Light magenta ");
    EXPECT_TRUE(AllAttributes(18, 9, 26, 0x0F));
    DrawPalettePanel(1, 13, 4, BeamRed);
    EXPECT_EQ(CharsAt(18, 13, 18), "\xCD Register : Red \xCD");
}

TEST_F(PalettePanel, MovingTheMarkerLeavesNoArrowBehind) {
    DrawPalettePanel(1, 13, 0, BeamBlue);
    EXPECT_EQ(CharsAt(24, 4, 6), "\x10" "Blue\x11");
    EXPECT_TRUE(AllAttributes(24, 4, 6, 0x0F));
    DrawPalettePanel(1, 13, 0, BeamRed);
    EXPECT_EQ(CharsAt(24, 4, 6), " Blue ");
    EXPECT_EQ(CharsAt(20, 4, 5), "\x10Red\x11");
    DrawPalettePanel(1, 13, 0, BeamGreen);
    EXPECT_EQ(CharsAt(22, 4, 7), "\x10Green\x11");
    EXPECT_EQ(CharsAt(20, 4, 5), " Red ");
}
}  // namespace
