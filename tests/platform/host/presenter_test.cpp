#include <curses.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/key_codes.h"
#include "platform/display.h"
#include "platform/host/cp437_glyphs.h"
#include "platform/host/screen_cells.h"
#include "platform/host/terminal.h"

namespace {
std::string Utf8(uint16_t glyph) {
    std::string bytes;
    if (glyph < 0x80) {
        bytes += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
        bytes += static_cast<char>(0xC0 | glyph >> 6);
        bytes += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | glyph >> 12);
        bytes += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (glyph & 0x3F));
    }
    return bytes;
}

// What a terminal shows of the output once the escape sequences and the
// cursor motions curses uses are taken out.
std::string Printed(const std::string& output) {
    std::string printed;
    for (size_t i = 0; i < output.size(); ++i) {
        const unsigned char c = output[i];
        if (c == 0x1B && i + 1 < output.size()) {
            const char kind = output[++i];
            if (kind == '[') {
                while (i + 1 < output.size() && !(output[i + 1] >= 0x40 && output[i + 1] <= 0x7E)) ++i;
                ++i;
            } else if (kind == ']') {
                while (i + 1 < output.size() && output[i + 1] != '\a' && output[i + 1] != 0x1B) ++i;
                ++i;
            } else if (kind == '(' || kind == ')') {
                ++i;
            }
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\b' || c == '\t') continue;
        printed += static_cast<char>(c);
    }
    return printed;
}

// Curses on a file of output, as on an xterm of exactly 80 x 25.
class Presenter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("LINES", "25", 1), 0);
        ASSERT_EQ(setenv("COLUMNS", "80", 1), 0);
        ASSERT_EQ(setenv("LC_ALL", "C.UTF-8", 1), 0);
        output = tmpfile();
        input = tmpfile();
        ASSERT_NE(output, nullptr);
        for (int row = 0; row < ScreenRows; ++row)
            for (int column = 0; column < ScreenColumns; ++column) ScreenCells[row][column] = 0x0720;
        SetDisplayBlinking(false);
        SetCursorVisible(false);
        ASSERT_TRUE(StartTerminal("xterm-256color", output, input));
    }
    void TearDown() override {
        EndTerminal();
        const std::string ending = Sent();
        EXPECT_EQ(ending.find("\x1B]104"), std::string::npos) << "the colors must not be reset";
        EXPECT_EQ(ending.find("\x1B]R"), std::string::npos);
        EXPECT_EQ(fclose(output), 0);
        EXPECT_EQ(fclose(input), 0);
        EXPECT_EQ(unsetenv("LINES"), 0);
        EXPECT_EQ(unsetenv("COLUMNS"), 0);
        EXPECT_EQ(unsetenv("LC_ALL"), 0);
    }
    // Everything sent since the last call.
    std::string Sent() {
        std::string bytes;
        char buffer[4096];
        EXPECT_EQ(fflush(output), 0);
        EXPECT_EQ(fseek(output, static_cast<long>(readSoFar), SEEK_SET), 0);
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, output)) > 0) bytes.append(buffer, got);
        readSoFar += bytes.size();
        return bytes;
    }
    FILE* output = nullptr;
    FILE* input = nullptr;
    size_t readSoFar = 0;
};

TEST_F(Presenter, EveryCodeShowsAsItsGlyphAndNoCellSendsAControlCharacter) {
    for (int code = 0; code < 256; ++code) ScreenCells[1 + code / 64][code % 64] = static_cast<uint16_t>(0x1E00 | code);
    PresentScreen();
    const std::string printed = Printed(Sent());
    for (int code = 0; code < 256; ++code)
        EXPECT_NE(printed.find(Utf8(Cp437Glyphs[code])), std::string::npos) << code;
    for (unsigned char c : printed) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
    for (int code = 0; code < 256; ++code) {
        const uint16_t glyph = Cp437Glyphs[code];
        EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << code;
    }
}

TEST_F(Presenter, OnlyChangedCellsAreSentAgain) {
    for (int column = 0; column < ScreenColumns; ++column) ScreenCells[3][column] = 0x1FDB;
    PresentScreen();
    Sent();
    PresentScreen();
    EXPECT_EQ(Printed(Sent()), "") << "nothing changed, nothing printed";
    ScreenCells[10][10] = 0x4E58;  // 'X' yellow on red
    PresentScreen();
    const std::string sent = Sent();
    EXPECT_EQ(Printed(sent), "X");
    EXPECT_LT(sent.size(), 64u);
}

TEST_F(Presenter, ColorsAndBrightBackgrounds) {
    struct Case {
        uint16_t cell;
        bool blinking;
        const char* sequence;
    } const cases[] = {
        {0x1441, false, "\x1B[31m"},   // red on blue: ANSI 1 on 4
        {0x1441, false, "\x1B[44m"},
        {0x9F41, false, "\x1B[104m"},  // bright blue background, bright white text
        {0x9F41, false, "\x1B[97m"},
        {0x9F41, true, "\x1B[0;5m"},   // blinking: bit 7 blinks over blue
        {0x9F41, true, "\x1B[44m"},
    };
    for (const Case& c : cases) {
        SetDisplayBlinking(c.blinking);
        ScreenCells[5][5] = 0x0720;
        PresentScreen();
        Sent();
        ScreenCells[5][5] = c.cell;
        PresentScreen();
        const std::string sent = Sent();
        EXPECT_NE(sent.find(c.sequence), std::string::npos) << std::hex << c.cell << " " << c.sequence + 1;
    }
}

TEST_F(Presenter, KeypadApplicationModeAndTheCursor) {
    SetCursorVisible(true);
    SetCursorPosition(6, 20);
    PresentScreen();
    const std::string sent = Sent();
    EXPECT_NE(sent.find("\x1B[?1h\x1B="), std::string::npos);
    EXPECT_NE(sent.find("\x1B[6;20H"), std::string::npos);
    uint8_t count;
    const KeySequence* sequences = TerminalKeySequences(count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(sequences[0].bytes, "\x1BOk");
    EXPECT_EQ(sequences[0].code, GrayPlusKey);
    EXPECT_EQ(sequences[1].code, GrayMinusKey);
}
TEST_F(Presenter, ASmallTerminalGetsAMessageAndTheScreenWhenItGrows) {
    EndTerminal();
    Sent();
    ASSERT_EQ(setenv("LINES", "20", 1), 0);
    ASSERT_TRUE(StartTerminal("xterm-256color", output, input));
    ScreenCells[0][0] = 0x0741;
    PresentScreen();
    const std::string small = Printed(Sent());
    EXPECT_NE(small.find("80 columns and 24 lines"), std::string::npos) << small;
    EXPECT_EQ(small.find('A'), std::string::npos);
    resizeterm(25, 80);
    PresentScreen();
    const std::string grown = Printed(Sent());
    EXPECT_NE(grown.find('A'), std::string::npos) << grown;
    EXPECT_EQ(grown.find("80 columns"), std::string::npos);
}
// At exactly 24 lines the screen's first row (the banner) is left out and
// every other row moves up one, the cursor with it; back at 25 all show.
TEST_F(Presenter, At24LinesTheBannerRowIsLeftOut) {
    EndTerminal();
    Sent();
    ASSERT_EQ(setenv("LINES", "24", 1), 0);
    ASSERT_TRUE(StartTerminal("xterm-256color", output, input));
    ScreenCells[0][0] = 0x0742;                // B on the banner row
    ScreenCells[1][0] = 0x0743;                // C on the row below it
    ScreenCells[ScreenRows - 1][0] = 0x0744;   // D on the last row
    SetCursorVisible(true);
    SetCursorPosition(2, 5);
    PresentScreen();
    const std::string sent = Sent();
    const std::string shown = Printed(sent);
    EXPECT_EQ(shown.find('B'), std::string::npos) << shown;
    EXPECT_NE(shown.find('C'), std::string::npos) << shown;
    EXPECT_NE(shown.find('D'), std::string::npos) << shown;
    EXPECT_EQ(shown.find("80 columns"), std::string::npos);
    EXPECT_EQ(sent.find("\x1B[25;"), std::string::npos) << "nothing below line 24";
    EXPECT_EQ(getcury(stdscr), 0) << "the cursor a line up";
    EXPECT_EQ(getcurx(stdscr), 4);
    EXPECT_EQ(static_cast<char>(mvinch(0, 0) & A_CHARTEXT), 'C');
    EXPECT_EQ(static_cast<char>(mvinch(23, 0) & A_CHARTEXT), 'D');
    EXPECT_FALSE(TerminalTooSmall());
    resizeterm(25, 80);
    PresentScreen();
    EXPECT_NE(Printed(Sent()).find('B'), std::string::npos);
    SetCursorVisible(false);
}
TEST_F(Presenter, TheLinuxConsoleGetsItsKeypadModeAndKeepsItsPalette) {
    EndTerminal();
    Sent();
    ASSERT_TRUE(StartTerminal("linux", output, input));
    PresentScreen();
    EXPECT_NE(Sent().find("\x1B="), std::string::npos);
    uint8_t count;
    const KeySequence* sequences = TerminalKeySequences(count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(sequences[0].bytes, "\x1BOS");
    EXPECT_EQ(sequences[0].code, GrayMinusKey);
    EndTerminal();
    const std::string ending = Sent();
    EXPECT_NE(ending.find("\x1B>"), std::string::npos);
    EXPECT_EQ(ending.find("\x1B]R"), std::string::npos);
}

// A terminal whose locale is not UTF-8 gets no byte above 7Fh: the frames
// come through its line-drawing set, everything else as ASCII stand-ins.
TEST_F(Presenter, OutsideUtf8EveryCodeIsSevenBitAndFramesAreLineDrawing) {
    EndTerminal();
    Sent();
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    ASSERT_TRUE(StartTerminal("xterm-256color", output, input));
    for (int code = 0; code < 256; ++code) ScreenCells[1 + code / 64][code % 64] = static_cast<uint16_t>(0x1E00 | code);
    PresentScreen();
    const std::string sent = Sent();
    for (unsigned char c : sent) ASSERT_LT(c, 0x80) << "byte " << int(c);
    const std::string printed = Printed(sent);
    for (unsigned char c : printed) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
    struct Case {
        uint8_t code;
        char key;  // printed after the switch to the line-drawing set
    } const cases[] = {{0xC9, 'l'}, {0xCD, 'q'}, {0xBA, 'x'}, {0xB0, 'a'}, {0xDA, 'l'}, {0xBC, 'j'}};
    for (const Case& c : cases) {
        for (int column = 0; column < ScreenColumns; ++column) ScreenCells[20][column] = 0x0720;
        PresentScreen();
        Sent();
        ScreenCells[20][40] = static_cast<uint16_t>(0x0700 | c.code);
        PresentScreen();
        const std::string cell = Sent();
        const size_t drawing = cell.find("\x1B(0");
        ASSERT_NE(drawing, std::string::npos) << std::hex << int(c.code);
        EXPECT_EQ(Printed(cell.substr(drawing)).substr(0, 1), std::string(1, c.key)) << std::hex << int(c.code);
    }
    ScreenCells[21][0] = 0x0710;  // the beam marker
    ScreenCells[21][1] = 0x0782;  // e acute
    PresentScreen();
    EXPECT_NE(Printed(Sent()).find(">e"), std::string::npos);
}
}  // namespace
