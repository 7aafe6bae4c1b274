#include "editor/screen_frame.h"

#include <gtest/gtest.h>

#include "base/adapter_classes.h"
#include "tests/support/screen_reading.h"
#include "toolkit/screen_write.h"
#include "toolkit/text_ops.h"

namespace {
// RGBEDIT's banner and the name of no file.
const char Banner[] = " VGA color registers service. ";
const Text NoFile = TextOf("--------");

class ScreenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCells();
        UseFrameSet(MixedFrameSet);
        panelCalls = 0;
    }
    static int panelCalls;
    static uint8_t panelColor;
    static Beam panelBeam;
    // A panel that, as both real ones, leaves the double set current.
    static void Panel(uint8_t left, uint8_t top, uint8_t color, Beam beam) {
        EXPECT_EQ(left, 1);
        EXPECT_EQ(top, 13);
        ++panelCalls;
        panelColor = color;
        panelBeam = beam;
        UseFrameSet(DoubleFrameSet);
    }
};
int ScreenFrame::panelCalls = 0;
uint8_t ScreenFrame::panelColor = 0;
Beam ScreenFrame::panelBeam = 0;

TEST(FrameTables, FrameSetsAreOneTableOfEighteenBytes) {
    const uint8_t expected[18] = {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3, 0xC9, 0xC8, 0xBB,
                                  0xBC, 0xCD, 0xBA, 0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xB3};
    ASSERT_EQ(sizeof FrameSets, 18u);
    EXPECT_EQ(memcmp(FrameSets, expected, 18), 0);
}

// The Info window names the adapter class it is given, padded with the
// row's blanks up to the file name.
TEST_F(ScreenFrame, InfoWindowNamesTheAdapterClass) {
    const struct {
        uint8_t adapterClass;
        const char* shown;
    } cases[] = {{EgaClass, "EGA     "}, {VgaClass, "VGA     "}, {6, "Unknown "}, {255, "Unknown "}};
    for (const auto& c : cases) {
        DrawInfoWindow(Banner, c.adapterClass, NoFile);
        EXPECT_EQ(CharsAt(6, 12, 8), c.shown) << int(c.adapterClass);
    }
}

TEST_F(ScreenFrame, InfoWindowAtStart) {
    DrawInfoWindow(Banner, VgaClass, NoFile);
    EXPECT_EQ(CharsAt(1, 1, 5), std::string(5, '\xFE'));
    EXPECT_EQ(CharsAt(1, 6, 30), " VGA color registers service. ");
    EXPECT_EQ(CharsAt(1, 76, 5), std::string(5, '\xFE'));
    EXPECT_EQ(CharAt(1, 75), ' ') << "the notice ends with a blank";
    EXPECT_EQ(AttributeAt(1, 1), 0x04);
    EXPECT_EQ(AttributeAt(1, 80), 0x04);
    // Framed with the initial mixed set.
    EXPECT_EQ(CharAt(2, 1), 0xD5);
    EXPECT_EQ(CharAt(2, 59), 0xB8);
    EXPECT_EQ(CharAt(7, 1), 0xD4);
    EXPECT_EQ(CharAt(7, 59), 0xBE);
    EXPECT_EQ(CharAt(4, 1), 0xB3);
    EXPECT_EQ(CharAt(2, 26), 0xCD);
    EXPECT_EQ(CharsAt(2, 27, 6), " Info ");
    EXPECT_EQ(AttributeAt(2, 27), 0x0F);
    EXPECT_EQ(AttributeAt(2, 26), 0x03);
    EXPECT_EQ(CharsAt(3, 2, 57), "\x1B,\x1A-change color.\x18,\x19-change beam. F5-reset default value.");
    EXPECT_EQ(CharsAt(4, 2, 57), "Gray+/Gray- - controls beam intensity. F2/F3 - save/load.");
    EXPECT_EQ(CharsAt(5, 2, 57), "Esc - quit." + std::string(46, ' '));
    EXPECT_EQ(AttributeAt(5, 58), 0x07);
    EXPECT_EQ(CharsAt(6, 2, 10), "Adapter : ");
    EXPECT_EQ(CharsAt(6, 12, 3), "VGA");
    EXPECT_EQ(AttributeAt(6, 12), 0x0F);
    EXPECT_EQ(AttributeAt(6, 15), 0x00);
    EXPECT_EQ(CharsAt(6, 25, 11), "FileName : ");
    EXPECT_EQ(AttributeAt(6, 25), 0x03);
    EXPECT_EQ(CharsAt(6, 36, 8), "--------");
    EXPECT_EQ(AttributeAt(6, 36), 0x0F);
    EXPECT_EQ(AttributeAt(6, 58), 0x00);
    EXPECT_EQ(CharAt(6, 59), 0xB3);
}

TEST_F(ScreenFrame, InfoWindowAfterADialogTakesTheDoubleSetAndClearsRowSix) {
    DrawInfoWindow(Banner, VgaClass, NoFile);
    WriteAt(TextOf("FileName to save :"), 6, 2, 0x0F);
    WriteAt(PadRight(TextOf("colors.vga"), 39), 6, 20, 0x1F);
    UseFrameSet(DoubleFrameSet);
    DrawInfoWindow(Banner, VgaClass, TextOf("C:\\COLORS\\NIGHT.VGA"));
    EXPECT_EQ(CharAt(2, 1), 0xC9);
    EXPECT_EQ(CharAt(2, 59), 0xBB);
    EXPECT_EQ(CharAt(7, 1), 0xC8);
    EXPECT_EQ(CharAt(7, 59), 0xBC);
    EXPECT_EQ(CharAt(5, 59), 0xBA);
    EXPECT_EQ(CharAt(2, 10), 0xCD);
    EXPECT_EQ(CharsAt(6, 2, 10), "Adapter : ");
    EXPECT_EQ(CharsAt(6, 36, 10), "NIGHT.VGA ");
    EXPECT_EQ(AttributeAt(6, 45), 0x00);
    EXPECT_EQ(AttributeAt(6, 20), 0x00);
}

TEST_F(ScreenFrame, LongFileNameRunsOverTheRightFrame) {
    // 38 after the slash
    DrawInfoWindow(Banner, VgaClass, TextOf("/tmp/abcdefghijklmnopqrstuvwxyz0123456789AB"));
    EXPECT_EQ(CharsAt(6, 36, 38), "abcdefghijklmnopqrstuvwxyz0123456789AB");
    EXPECT_EQ(CharAt(6, 59), 'x');
    EXPECT_EQ(AttributeAt(6, 59), 0x0F);
    EXPECT_EQ(AttributeAt(6, 73), 0x0F);
    EXPECT_EQ(CharAt(6, 74), ' ');
    EXPECT_EQ(AttributeAt(6, 74), 0x07);
}

TEST_F(ScreenFrame, ColorMapCornersAndFrame) {
    UseFrameSet(DoubleFrameSet);
    DrawColorMap(63, 2);
    EXPECT_EQ(CharAt(3, 64), 0xFE);
    EXPECT_EQ(AttributeAt(3, 64), 0x00);
    EXPECT_EQ(AttributeAt(10, 79), 0x7F);
    EXPECT_EQ(AttributeAt(3, 79), 0x0F);
    EXPECT_EQ(AttributeAt(10, 64), 0x70);
    EXPECT_EQ(AttributeAt(5, 70), 0x26);
    EXPECT_EQ(CharAt(2, 63), 0xD5);
    EXPECT_EQ(CharAt(2, 80), 0xB8);
    EXPECT_EQ(CharAt(11, 63), 0xD4);
    EXPECT_EQ(CharAt(11, 80), 0xBE);
    EXPECT_EQ(CharAt(6, 80), 0xB3);
    EXPECT_EQ(CharsAt(2, 66, 11), " Color map ");
    EXPECT_EQ(CharAt(2, 65), 0xCD);
    EXPECT_EQ(CharAt(2, 77), 0xCD);
    EXPECT_EQ(AttributeAt(2, 66), 0x0F);
    EXPECT_EQ(CharAt(12, 63), ' ');
    EXPECT_EQ(CharAt(5, 62), ' ');
    EXPECT_EQ(CurrentFrameSet.chars[0], 0xD5) << "the mixed set stays current";
}

TEST_F(ScreenFrame, ColorBoxes) {
    struct Case {
        const char* top;
        const char* bottom;
        uint8_t color;
        bool selected;
        uint8_t frameAttribute;
    } const cases[] = {
        {"\xDA" "7\xC4\xC4\xBF", "\xC0\xC4\xC4\xC4\xD9", 7, false, 0x07},
        {"\xDA" "12\xC4\xBF", "\xC0\xC4\xC4\xC4\xD9", 12, false, 0x07},
        {"\xC9" "7\xCD\xCD\xBB", "\xC8\xCD\xD1\xCD\xBC", 7, true, 0x03},
        {"\xC9" "12\xCD\xBB", "\xC8\xCD\xD1\xCD\xBC", 12, true, 0x03},
    };
    for (const Case& c : cases) {
        ClearCells();
        DrawColorBox(6, 13, c.color, c.selected);
        EXPECT_EQ(CharsAt(13, 6, 5), c.top) << int(c.color) << c.selected;
        EXPECT_EQ(CharsAt(14, 6, 5), CharsAt(15, 6, 5));
        EXPECT_EQ(CharsAt(15, 6, 5), c.selected ? "\xBA\xDB\xDB\xDB\xBA" : "\xB3\xDB\xDB\xDB\xB3");
        EXPECT_EQ(CharsAt(16, 6, 5), c.bottom);
        for (uint8_t column = 6; column <= 10; ++column) {
            EXPECT_EQ(AttributeAt(13, column), c.frameAttribute);
            EXPECT_EQ(AttributeAt(16, column), c.frameAttribute);
        }
        EXPECT_EQ(AttributeAt(14, 7), c.color);
        EXPECT_EQ(AttributeAt(15, 9), c.color);
        EXPECT_EQ(CurrentFrameSet.chars[0], c.selected ? 0xC9 : 0xDA);
    }
}

TEST_F(ScreenFrame, TestStripAttributesOnTheSelectedBackground) {
    DrawTestStrip(2, 9, 9);
    for (uint8_t i = 0; i < 8; ++i) {
        EXPECT_EQ(AttributeAt(9, static_cast<uint8_t>(2 + 7 * i)), 0x90 + i);
        EXPECT_EQ(AttributeAt(10, static_cast<uint8_t>(2 + 7 * i)), 0x98 + i);
    }
    EXPECT_EQ(CharsAt(9, 2, 57), "  Test   Test   Test   Test   Test   Test   Test   Test  ");
    EXPECT_EQ(AttributeAt(9, 58), 0x97) << "the last cell is 8 columns wide";
    EXPECT_EQ(AttributeAt(10, 58), 0x9F);
    EXPECT_EQ(AttributeAt(9, 59), 0x07);
    EXPECT_EQ(AttributeAt(9, 8), 0x90);
    EXPECT_EQ(AttributeAt(9, 9), 0x91) << "each write overwrites the last blank of the one before";
}

TEST_F(ScreenFrame, SelectorWithColorZero) {
    DrawColorSelector(1, 13, 0, BeamGreen, Panel);
    EXPECT_EQ(panelCalls, 1);
    EXPECT_EQ(panelColor, 0);
    EXPECT_EQ(panelBeam, BeamGreen) << "the panel marks the beam it is given";
    EXPECT_EQ(CharsAt(13, 1, 5), "\xC9" "0\xCD\xCD\xBB");
    EXPECT_EQ(CharAt(16, 3), 0xD1);
    EXPECT_EQ(AttributeAt(14, 2), 0x00) << "box 0 shows black on black";
    EXPECT_EQ(CharsAt(17, 1, 4), "\xDA\xC4\xD9 ");
    EXPECT_EQ(AttributeAt(17, 1), 0x03);
    EXPECT_EQ(AttributeAt(17, 4), 0x00);
    EXPECT_EQ(CharsAt(17, 4, 77), std::string(77, ' '));
    EXPECT_EQ(CharsAt(13, 6, 5), "\xDA" "1\xC4\xC4\xBF");
    EXPECT_EQ(CharsAt(13, 76, 5), "\xDA" "15\xC4\xBF");
    // The Test window, framed with the set the panel left.
    EXPECT_EQ(CharAt(8, 1), 0xC9);
    EXPECT_EQ(CharAt(8, 59), 0xBB);
    EXPECT_EQ(CharAt(11, 1), 0xC8);
    EXPECT_EQ(CharAt(11, 59), 0xBC);
    EXPECT_EQ(CharsAt(8, 27, 6), " Test ");
    EXPECT_EQ(AttributeAt(9, 2), 0x00);
    EXPECT_EQ(AttributeAt(10, 58), 0x0F);
    EXPECT_EQ(CharAt(12, 1), ' ');
}

TEST_F(ScreenFrame, SelectorWithColorFifteenAndMovingTheSelection) {
    DrawColorSelector(1, 13, 0, BeamRed, Panel);
    DrawColorSelector(1, 13, 15, BeamBlue, Panel);
    EXPECT_EQ(CharsAt(13, 76, 5), "\xC9" "15\xCD\xBB");
    EXPECT_EQ(CharAt(16, 78), 0xD1);
    EXPECT_EQ(CharAt(17, 1), 0xDA);
    EXPECT_EQ(CharsAt(17, 2, 76), std::string(76, '\xC4'));
    EXPECT_EQ(CharAt(17, 78), 0xD9);
    EXPECT_EQ(CharsAt(17, 79, 2), "  ");
    // Box 0 is back to the single frame, its pointer joint gone.
    EXPECT_EQ(CharsAt(13, 1, 5), "\xDA" "0\xC4\xC4\xBF");
    EXPECT_EQ(CharsAt(16, 1, 5), "\xC0\xC4\xC4\xC4\xD9");
    EXPECT_EQ(AttributeAt(16, 3), 0x07);
    EXPECT_EQ(AttributeAt(9, 2), 0xF0);
}
}  // namespace
