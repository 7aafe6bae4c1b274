// The terminal's 16 colors follow the adapter: the sequence each terminal
// takes, and what a flush sends to the controlling terminal.
#include "platform/host/terminal_colors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "tests/host_platform/child_process.h"

namespace {

TEST(TerminalColors, EachTerminalGetsItsOwnSequence) {
    struct Case {
        const char* term;
        uint8_t n;
        uint8_t rgb[3];
        const char* sequence;
    };
    const Case cases[] = {
        {"xterm-256color", 4, {42, 0, 0}, "\033]4;4;rgb:aa/00/00\033\\"},
        {"tmux-256color", 14, {63, 21, 1}, "\033]4;14;rgb:ff/55/04\033\\"},
        {"screen", 0, {0, 0, 0}, "\033]4;0;rgb:00/00/00\033\\"},
        {"linux", 12, {21, 42, 63}, "\033]PC55AAFF"},
        {"linux-16color", 3, {42, 21, 0}, "\033]P3AA5500"},
        {"dumb", 1, {1, 1, 1}, ""},
        {"", 1, {1, 1, 1}, ""},
    };
    for (const Case& c : cases) {
        char out[64] = {};
        int length = ColorSequence(ColorSettingFor(c.term), c.n, c.rgb, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.sequence) << c.term;
    }
    EXPECT_EQ(ColorSettingFor(nullptr), ColorSetting::None);
}

TEST(TerminalColors, PcColorsMapToAnsiColors) {
    const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(PcToAnsi[i], expected[i]) << i;
}

std::string Arrived(int master) {
    std::string bytes;
    char chunk[1024];
    struct pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, 200) == 1) {
        ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    return bytes;
}

// A program with a terminal of its own: the first flush paints all 16
// colors, later ones only what changed, and a register that no text color
// shows sends nothing.
TEST(TerminalColors, AFlushSendsTheChangedColorsToTheControllingTerminal) {
    char pattern[] = "/tmp/termcolors.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string state = std::string(pattern) + "/adapter";
    ChildResult child = RunChild([state] {
        setsid();
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(3);
        int slave = open(ptsname(master), O_RDWR);  // becomes the controlling terminal
        struct termios raw;
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        setenv("TEXTPAL_ADAPTER", state.c_str(), 1);
        setenv("TERM", "xterm-256color", 1);
        std::string report;
        VideoRegisters first = {0x1010, 0x0014, 0x0000, 0x3F00};  // color 6 red
        CallVideoBios(first);
        FlushAdapter();
        std::string all = Arrived(master);
        report += std::to_string(all.size()) + "|" + all.substr(0, 20) + "|";
        VideoRegisters second = {0x1010, 0x0001, 0x0000, 0x0100};  // color 1
        CallVideoBios(second);
        FlushAdapter();
        report += Arrived(master) + "|";
        VideoRegisters unseen = {0x1010, 0x00C8, 0x0101, 0x0100};
        CallVideoBios(unseen);
        FlushAdapter();
        report += Arrived(master) + "|";
        VideoRegisters again = {0x1010, 0x0001, 0x0000, 0x0100};  // no change at all
        CallVideoBios(again);
        FlushAdapter();
        report += Arrived(master);
        if (write(1, report.data(), report.size()) < 0) _exit(4);
        _exit(0);
    });
    EXPECT_EQ(system((std::string("rm -rf ") + pattern).c_str()), 0);
    ASSERT_EQ(child.exitCode, 0);
    // 16 sequences, ten of 20 bytes and six of 21; color 0 comes first.
    EXPECT_EQ(child.out, std::string("326|\033]4;0;rgb:00/00/00\033\\|") + "\033]4;4;rgb:04/00/00\033\\" + "||");
}

}  // namespace
