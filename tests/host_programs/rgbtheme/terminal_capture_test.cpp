// The colors are taken from a terminal's answers in every form X gives
// them, and nothing is taken from what is not an answer.
#include <gtest/gtest.h>

#include "host_programs/rgbtheme/terminal_capture.h"

namespace {

TEST(TerminalCapture, TakesEachAnswerScaledAsXDoes) {
    const std::string answers =
        "\033]4;0;rgb:0000/0000/0000\033\\"
        "\033]4;1;rgb:ffff/8080/0101\033\\"   // four digits: v / 65535
        "\033]4;2;rgb:ff/80/01\a"              // two, ended by BEL
        "\033]4;3;rgb:f/8/0\033\\"             // one: v / 15
        "\033]4;4;rgb:fff/800/010\033\\"       // three: v / 4095
        "\033]4;12;rgb:1234/5678/9abc\033\\"
        "\033]4;13;rgba:1/2/3/4\033\\"         // not a form taken
        "\033]4;16;rgb:ffff/ffff/ffff\033\\"   // beyond the sixteen
        "\033]10;rgb:aaaa/bbbb/cccc\033\\"
        "\033]11;rgb:0101/0202/0303\033\\"
        "\033[?62;22c";
    const TerminalAnswers got = ColorsOfAnswers(answers);
    EXPECT_EQ(got.colors.ansi[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(got.colors.ansi[1], (Rgb{255, 128, 1}));
    EXPECT_EQ(got.colors.ansi[2], (Rgb{255, 128, 1}));
    EXPECT_EQ(got.colors.ansi[3], (Rgb{255, 136, 0}));
    EXPECT_EQ(got.colors.ansi[4], (Rgb{255, 128, 1}));
    EXPECT_EQ(got.colors.ansi[12], (Rgb{0x12, 0x56, 0x9a}));
    EXPECT_FALSE(got.colors.ansi[13]);
    for (int n : {5, 6, 7, 8, 9, 10, 11, 14, 15}) EXPECT_FALSE(got.colors.ansi[n]) << n;
    EXPECT_EQ(got.foreground, (Rgb{0xaa, 0xbb, 0xcc}));
    EXPECT_EQ(got.background, (Rgb{1, 2, 3}));
    EXPECT_EQ(got.unnumbered, 0);
}

TEST(TerminalCapture, CountsTheAnswersThatDoNotSayTheirColor) {
    // tmux 3.3's form: in order, but without the numbers, and for 0..7 only.
    std::string answers;
    for (int n = 0; n < 8; ++n) answers += "\033]4;rgb:0000/0000/2020\033\\";
    const TerminalAnswers got = ColorsOfAnswers(answers + "\033]10;rgb:ff/ff/ff\033\\\033[?1;2c");
    EXPECT_EQ(got.unnumbered, 8);
    for (int n = 0; n < 16; ++n) EXPECT_FALSE(got.colors.ansi[n]) << n;
    EXPECT_EQ(got.foreground, (Rgb{255, 255, 255}));
}

TEST(TerminalCapture, PassesOverWhatIsNoWholeAnswer) {
    const char* const cases[] = {
        "",
        "\033[?62;22c",
        "\033]4;5;rgb:ffff/ffff/ffff",          // never ended
        "\033]4;5;rgb:fffff/0/0\033\\",         // five digits
        "\033]4;5;rgb:ffff/ffff\033\\",         // two beams
        "\033]4;5;rgb:gg/00/00\033\\",
        "\033]4;05x;rgb:ff/00/00\033\\",
        "\033]4;;rgb:ff/00/00\033\\",
    };
    for (const char* bytes : cases) {
        const TerminalAnswers got = ColorsOfAnswers(bytes);
        for (int n = 0; n < 16; ++n) EXPECT_FALSE(got.colors.ansi[n]) << bytes;
    }
}

}  // namespace
