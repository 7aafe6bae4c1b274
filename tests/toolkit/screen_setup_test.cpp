#include "toolkit/screen_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host/display_state.h"
#include "tests/support/recorded_speaker.h"
#include "tests/support/screen_reading.h"
#include "toolkit/tone.h"

namespace {
TEST(ScreenSetup, ClearScreenFillsEveryCellWithBlanksInTheClearingColors) {
    struct Case {
        uint8_t foreground, background;
        uint16_t cell;
    } const cases[] = {{7, 0, 0x0720}, {14, 1, 0x1E20}, {15, 15, 0xFF20}};
    for (const Case& c : cases) {
        PutCell(1, 1, 'x', 0x4E);
        PutCell(25, 80, 'y', 0x4E);
        SetClearColors(c.foreground, c.background);
        ClearScreen();
        for (uint8_t row = 1; row <= ScreenRows; ++row)
            for (uint8_t column = 1; column <= ScreenColumns; ++column)
                ASSERT_EQ(GetCell(row, column), c.cell) << int(row) << "," << int(column);
    }
    SetClearColors(7, 0);
}

TEST(ScreenSetup, CursorAndBlinking) {
    SetCursorVisible(false);
    EXPECT_FALSE(CursorVisible());
    SetCursorVisible(true);
    EXPECT_TRUE(CursorVisible());
    SetDisplayBlinking(false);
    EXPECT_FALSE(HostDisplay.blinking);
    SetDisplayBlinking(true);
    EXPECT_TRUE(HostDisplay.blinking);
}

TEST(ScreenSetup, ToneAndWaitGoToTheSpeaker) {
    ClearSpeakerCalls();
    Sound(2000);
    Delay(100);
    NoSound();
    Delay(1000);
    const std::vector<std::string> expected = {"on 2000", "wait 100", "off", "wait 1000"};
    EXPECT_EQ(SpeakerCalls(), expected);
}
}  // namespace
