// The terminal's 16 colors follow the adapter: the sequence each terminal
// takes, and what a flush sends to the controlling terminal.
#include "platform/host/terminal_colors.h"

#include "platform/host/adapter_state_file.h"
#include "platform/host/adapter_store.h"
#include "platform/host/terminal_query.h"
#include "platform/host/terminfo_initc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

TEST(TerminalColors, EachSettingHasTheFormOfItsInitc) {
    struct Case {
        ColorSetting setting;
        uint8_t n;
        uint8_t rgb[3];
        const char* sequence;
    };
    const Case cases[] = {
        {ColorSetting::Osc4, 4, {42, 0, 0}, "\033]4;4;rgb:AA/00/00\033\\"},
        {ColorSetting::Osc4, 14, {63, 21, 1}, "\033]4;14;rgb:FF/55/04\033\\"},
        {ColorSetting::LinuxConsole, 12, {21, 42, 63}, "\033]Pc55aaff"},
        {ColorSetting::LinuxConsole, 3, {42, 21, 0}, "\033]P3aa5500"},
        {ColorSetting::ScreenPassThrough, 9, {0, 63, 21}, "\033P\033]4;9;rgb:00/FF/55\a\033\\"},
        {ColorSetting::None, 1, {1, 1, 1}, ""},
        {ColorSetting::AskTerminal, 1, {1, 1, 1}, ""},
    };
    for (const Case& c : cases) {
        char out[64] = {};
        int length = ColorSequence(c.setting, c.n, c.rgb, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.sequence);
    }
}

// The default foreground and background, and giving the terminal its own
// colors back, in each setting's form.
TEST(TerminalColors, DefaultsAndReleaseHaveTheFormOfTheSetting) {
    struct Case {
        ColorSetting setting;
        const char* foreground;
        const char* background;
        const char* release;
    };
    const Case cases[] = {
        {ColorSetting::Osc4, "\033]10;rgb:AA/AA/AA\033\\", "\033]11;rgb:00/00/55\033\\",
         "\033]104\033\\\033]110\033\\\033]111\033\\"},
        {ColorSetting::ScreenPassThrough, "\033P\033]10;rgb:AA/AA/AA\a\033\\", "\033P\033]11;rgb:00/00/55\a\033\\",
         "\033P\033]104\a\033\\\033P\033]110\a\033\\\033P\033]111\a\033\\"},
        {ColorSetting::LinuxConsole, "", "", "\033]R"},
        {ColorSetting::None, "", "", ""},
    };
    const uint8_t white[3] = {42, 42, 42}, blue[3] = {0, 0, 21};
    for (const Case& c : cases) {
        char out[192] = {};
        EXPECT_EQ(std::string(out, static_cast<size_t>(DefaultColorSequence(c.setting, false, white, out))),
                  c.foreground);
        EXPECT_EQ(std::string(out, static_cast<size_t>(DefaultColorSequence(c.setting, true, blue, out))),
                  c.background);
        EXPECT_EQ(std::string(out, static_cast<size_t>(ReleaseSequence(c.setting, out))), c.release);
    }
}

TEST(TerminalColors, TheQueryAnswersAreReadForWhatTheyHold) {
    struct Case {
        const char* bytes;
        bool color, attributes;
    };
    const Case cases[] = {
        {"\033]4;0;rgb:0000/0000/0000\033\\\033[?62;22c", true, true},
        {"\033]4;0;rgb:00/00/00\a\033[?1;2c", true, true},
        {"\033[?6c", false, true},
        {"\033]4;0;rgb:00/00/00\a", true, false},
        {"\033[?1;2", false, false},
        {"abc", false, false},
        {"\033[1;2c", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const int count = static_cast<int>(strlen(c.bytes));
        EXPECT_EQ(HoldsColorAnswer(c.bytes, count), c.color) << c.bytes + 1;
        EXPECT_EQ(EndsWithAttributes(c.bytes, count), c.attributes) << c.bytes + 1;
    }
}

// Terminals of a small terminfo database of the test's own, compiled by
// tic, and names that no database holds.
TEST(TerminalColors, TheSettingFollowsTheTerminfoEntry) {
    const TemporaryFolder folder("terminfo");
    const std::string dir = folder.path();
    const char* source =
        "tp-osc|xterm-like,\n\tcolors#16, ccc,\n"
        "\tinitc=\\E]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%2.2X/%p3%{255}%*%{1000}%/%2.2X/"
        "%p4%{255}%*%{1000}%/%2.2X\\E\\\\,\n"
        "tp-linux|console,\n\tcolors#8, ccc,\n"
        "\tinitc=\\E]P%p1%x%p2%{255}%*%{1000}%/%02x%p3%{255}%*%{1000}%/%02x%p4%{255}%*%{1000}%/%02x,\n"
        "tp-noinitc|no initc,\n\tcols#80,\n"
        "tmux-tp|multiplexer without initc,\n\tcols#80,\n"
        "tp-other|initc of another form,\n\tcolors#8, ccc,\n\tinitc=\\E[%p1%d;%p2%d;%p3%d;%p4%d},\n";
    std::ofstream(dir + "/entries.src") << source;
    ASSERT_EQ(RunProgram({"tic", "-o", dir + "/db", dir + "/entries.src"}), 0);
    setenv("TERMINFO", (dir + "/db").c_str(), 1);
    struct Case {
        const char* term;
        const char* tmux;
        const char* sty;
        ColorSetting setting;
    };
    const char* const tmux = "/tmp/tmux-0/default,1,0";
    const char* const sty = "1234.pts-0.host";
    const Case cases[] = {
        {"tp-osc", nullptr, nullptr, ColorSetting::Osc4},
        {"tp-linux", nullptr, nullptr, ColorSetting::LinuxConsole},
        {"tp-noinitc", nullptr, nullptr, ColorSetting::AskTerminal},
        {"tmux-tp", nullptr, nullptr, ColorSetting::Osc4},
        {"tp-noinitc", tmux, nullptr, ColorSetting::Osc4},
        {"tp-other", nullptr, nullptr, ColorSetting::AskTerminal},
        {"linux-tp-nowhere", nullptr, nullptr, ColorSetting::LinuxConsole},
        {"tp-nowhere", nullptr, nullptr, ColorSetting::AskTerminal},
        {"../db/t/tp-linux", nullptr, nullptr, ColorSetting::AskTerminal},
        {"screen-tp", nullptr, nullptr, ColorSetting::ScreenPassThrough},
        {"screen-tp", tmux, nullptr, ColorSetting::Osc4},
        {"tp-osc", nullptr, sty, ColorSetting::ScreenPassThrough},
        {"tp-osc", tmux, sty, ColorSetting::Osc4},
        {"tp-osc", "", sty, ColorSetting::ScreenPassThrough},
        {"dumb", nullptr, nullptr, ColorSetting::None},
        {"", nullptr, nullptr, ColorSetting::None},
        {nullptr, nullptr, sty, ColorSetting::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorSettingFor(TerminalNames{c.term, c.tmux, c.sty, nullptr, nullptr, nullptr}), c.setting)
            << (c.term ? c.term : "null") << " " << (c.tmux ? "tmux" : "") << " " << (c.sty ? "screen" : "");
    unsetenv("TERMINFO");
}

// The entries that Debian's ncurses-base installs, as measured on these
// machines.
TEST(TerminalColors, TheSystemsTerminalsGetTheirOwnSetting) {
    char none[1];
    if (FindInitc("xterm-256color", none, 0) == EntryLookup::NoEntry) GTEST_SKIP() << "no terminfo";
    struct Case {
        const char* term;
        ColorSetting setting;
    };
    const Case cases[] = {
        {"xterm-256color", ColorSetting::Osc4},        {"linux", ColorSetting::LinuxConsole},
        {"rxvt-unicode-256color", ColorSetting::Osc4}, {"tmux-256color", ColorSetting::Osc4},
        {"xterm", ColorSetting::AskTerminal},          {"xterm-color", ColorSetting::AskTerminal},
        {"screen", ColorSetting::ScreenPassThrough},   {"vt100", ColorSetting::AskTerminal},
        {"dumb", ColorSetting::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorSettingFor(TerminalNames{c.term, nullptr, nullptr, nullptr, nullptr, nullptr}), c.setting) << c.term;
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

// What a test body in a terminal can do: flush the adapter and take what
// reached the terminal, or only take what reached it.
struct Terminal {
    std::function<std::string()> flushed;
    std::function<std::string()> arrived;
};

// Runs the body in a child process whose controlling terminal is a new
// pseudo-terminal. Returns what the body returned.
std::string InTerminal(const std::string& state, const std::function<std::string(const Terminal&)>& body) {
    ChildResult child = RunChild([&] {
        setsid();
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(3);
        int slave = open(ptsname(master), O_RDWR);  // becomes the controlling terminal
        struct termios raw;
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        setenv("TEXTPAL_ADAPTER", state.c_str(), 1);
        setenv("TERM", "xterm-256color", 1);  // its entry's initc: OSC 4, no question
        unsetenv("TMUX");
        unsetenv("STY");
        auto flushed = [master] {
            FlushAdapter();
            return Arrived(master);
        };
        auto arrived = [master] { return Arrived(master); };
        Terminal terminal = {flushed, arrived};
        std::string report = body(terminal);
        if (write(1, report.data(), report.size()) < 0) _exit(4);
        _exit(0);
    });
    return child.exitCode == 0 ? child.out : "child failed";
}

void Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    VideoRegisters regs = {ax, bx, cx, dx};
    CallVideoBios(regs);
}

class TerminalPainting : public ::testing::Test {
protected:
    TemporaryFolder folder{"termcolors"};
    const std::string dir = folder.path();
    const std::string state = dir + "/adapter";
};

const std::string Color0 = "\033]4;0;rgb:00/00/00\033\\";

// The first flush paints all 16 colors (ten sequences of 20 bytes, six of
// 21, color 0 first) and the default foreground and background (19 each),
// 364 bytes, then asks for all 18 back with the attributes request (169
// bytes); later ones send only what changed; a register that no text color
// shows and a write of the same value send nothing.
TEST_F(TerminalPainting, AFlushSendsWhatChangedSinceTheLastOne) {
    std::string report = InTerminal(state, [](const Terminal& terminal) {
        Call(0x1010, 0x0014, 0x0000, 0x3F00);  // color 6 red
        std::string all = terminal.flushed();
        std::string report = std::to_string(all.size()) + "|" + all.substr(0, 20) + "|";
        Call(0x1010, 0x0001, 0x0000, 0x0100);  // color 1, ANSI 4
        report += terminal.flushed() + "|";
        Call(0x1010, 0x00C8, 0x0101, 0x0100);
        report += terminal.flushed() + "|";
        Call(0x1010, 0x0001, 0x0000, 0x0100);
        report += terminal.flushed() + "|";
        report += terminal.flushed();  // nothing written at all
        return report;
    });
    EXPECT_EQ(report, "533|" + Color0 + "|\033]4;4;rgb:04/00/00\033\\|||");
}

// A program in another terminal finds the adapter already holding its
// values: its write changes no register, yet its terminal gets painted.
TEST_F(TerminalPainting, AnUnchangedWriteStillPaintsANewTerminal) {
    AdapterState held;
    PowerOnState(held);
    held.dac[0x14][0] = 63;
    ASSERT_TRUE(WriteAdapterFile(state.c_str(), held));
    std::string report = InTerminal(state, [](const Terminal& terminal) {
        Call(0x1010, 0x0014, 0x0000, 0x3F00);
        std::string all = terminal.flushed();
        return std::to_string(all.size()) + "|" + all.substr(all.find("\033]4;3;"), 20);
    });
    EXPECT_EQ(report, "533|\033]4;3;rgb:FF/00/00\033\\");
}

// An editor flushes before each key: its terminal gets the adapter's
// colors before it has written anything. A command-line program that ends
// without writing a register (a usage line, a missing file) sends nothing.
TEST_F(TerminalPainting, AnEditorPaintsAtOnceAProgramThatWroteNothingNever) {
    std::string report = InTerminal(state, [](const Terminal& terminal) {
        pid_t reader = fork();
        if (reader == 0) {
            VideoRegisters regs = {0x1007, 0x0006, 0, 0};
            CallVideoBios(regs);
            exit(0);
        }
        int status = 0;
        waitpid(reader, &status, 0);
        std::string report = std::to_string(terminal.arrived().size()) + "|";
        VideoRegisters regs = {0x1015, 0x0014, 0, 0};
        CallVideoBios(regs);
        report += std::to_string(terminal.flushed().size()) + "|";
        report += std::to_string(terminal.flushed().size());
        return report;
    });
    EXPECT_EQ(report, "0|533|0");
}

}  // namespace
