// The terminal's 16 colors follow the adapter: the sequence each terminal
// takes, and what a showing sends to the controlling terminal.
#include "platform/host/terminal_colors.h"

#include "platform/host/adapter_state_file.h"
#include "platform/host/adapter_store.h"
#include "platform/host/terminal/konsole_scheme.h"
#include "platform/host/terminal/own_colors.h"
#include "platform/host/terminal/terminal_answers.h"
#include "platform/host/terminal_query.h"
#include "platform/host/terminfo_initc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// The colors in a terminal's answers, in the forms terminals send: one to
// four hex digits a beam, ended by ST, BEL or (urxvt) a lone ESC; other
// places' answers and malformed ones are not taken.
TEST(TerminalColors, ColorAnswersAreReadAsEightBitBeams) {
    struct Case {
        const char* bytes;
        int place;
        bool found;
        uint8_t rgb[3];
    };
    const Case cases[] = {
        {"\033]4;1;rgb:cdcd/0000/0000\033\\\033[?64c", 1, true, {205, 0, 0}},
        {"\033]4;1;rgb:12/34/56\a", 1, true, {0x12, 0x34, 0x56}},
        {"\033]4;1;rgb:cdcd/0000/0000\033\033[?1;2c", 1, true, {205, 0, 0}},
        {"\033]4;3;rgb:f/8/0\033\\", 3, true, {255, 136, 0}},
        {"\033]4;3;rgb:fff/800/000\033\\", 3, true, {255, 128, 0}},
        {"\033]10;rgb:fcfc/fcfc/fcfc\a\033]11;rgb:2323/2626/2727\a", ForegroundPlace, true, {252, 252, 252}},
        {"\033]10;rgb:fcfc/fcfc/fcfc\a\033]11;rgb:2323/2626/2727\a", BackgroundPlace, true, {35, 38, 39}},
        {"\033]4;11;rgb:ffff/ffff/0000\033\\", 1, false, {}},
        {"\033]4;1;rgb:cdcd/0000\033\\", 1, false, {}},
        {"\033]4;1;rgb:12345/0/0\033\\", 1, false, {}},
        {"\033]4;1;#ff0000\033\\", 1, false, {}},
        {"\033]4;1;rgb:", 1, false, {}},
        {"", 1, false, {}},
    };
    for (const Case& c : cases) {
        uint8_t rgb[3] = {};
        EXPECT_EQ(FindColorAnswer(c.bytes, static_cast<int>(strlen(c.bytes)), c.place, rgb), c.found) << c.bytes + 1;
        if (c.found) {
            EXPECT_EQ(std::string(rgb, rgb + 3), std::string(c.rgb, c.rgb + 3)) << c.bytes + 1;
        }
    }
    char question[16];
    EXPECT_EQ(std::string(question, static_cast<size_t>(ColorQuestion(12, question))), "\033]4;12;?\033\\");
    EXPECT_EQ(std::string(question, static_cast<size_t>(ColorQuestion(BackgroundPlace, question))), "\033]11;?\033\\");
}

// The attributes answer is found byte by byte however the answers are cut,
// and not inside what only looks like it.
TEST(TerminalColors, TheAttributesAnswerEndsTheAnswersWhereverItIsCut) {
    struct Case {
        const char* bytes;
        int endsAt;  // the index of its last byte, -1 if none
    };
    const Case cases[] = {
        {"\033]4;0;rgb:00/00/00\033\\\033[?62;22c", 28},
        {"\033[?6c", 4},
        {"\033[?6;\033[?1c", 9},
        {"\033[6c\033[?c", 7},
        {"\033[?6xc", -1},
        {"\033[1;2c", -1},
        {"\033]777;\033[?\033\\", -1},
    };
    for (const Case& c : cases) {
        AttributesScan scan = {0};
        int endsAt = -1;
        for (int i = 0; c.bytes[i] != '\0' && endsAt < 0; ++i)
            if (ScanAttributes(scan, c.bytes[i])) endsAt = i;
        EXPECT_EQ(endsAt, c.endsAt) << c.bytes + 1;
    }
}

// Which terminal the environment names, and what it does its own way.
TEST(TerminalColors, TheFamilyFollowsTheEnvironment) {
    struct Case {
        TerminalNames names;
        TerminalFamily family;
        ReleaseWay release;
        bool background;
    };
    const Case cases[] = {
        {{"xterm-256color", nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::Other, ReleaseWay::Resets, true},
        {{"xterm-256color", nullptr, nullptr, "221203", nullptr, nullptr}, TerminalFamily::Konsole,
         ReleaseWay::KonsoleProfile, true},
        {{"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, "221203", nullptr, nullptr}, TerminalFamily::Multiplexer,
         ReleaseWay::Resets, true},
        {{"screen", nullptr, nullptr, nullptr, "abc", nullptr}, TerminalFamily::Multiplexer, ReleaseWay::Resets, true},
        {{"xterm-256color", nullptr, nullptr, nullptr, "abc", nullptr}, TerminalFamily::Tilix, ReleaseWay::Resets, false},
        {{"rxvt-unicode-256color", nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::Urxvt,
         ReleaseWay::KeptColors, true},
        {{"st-256color", nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::St, ReleaseWay::EachColor, true},
        {{"st", nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::St, ReleaseWay::EachColor, true},
        {{"stterm-nowhere", nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::Other, ReleaseWay::Resets, true},
        {{"xterm", nullptr, nullptr, nullptr, nullptr, "3.9.0"}, TerminalFamily::Mlterm, ReleaseWay::KeptColors, true},
        {{"mlterm", nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::Mlterm, ReleaseWay::KeptColors, true},
        {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, TerminalFamily::Other, ReleaseWay::Resets, true},
    };
    for (const Case& c : cases) {
        const TerminalFamily family = FamilyFor(c.names);
        EXPECT_EQ(family, c.family) << (c.names.term ? c.names.term : "null");
        EXPECT_EQ(WaysOf(family).release, c.release) << (c.names.term ? c.names.term : "null");
        EXPECT_EQ(WaysOf(family).showsDefaultBackground, c.background);
    }
    EXPECT_EQ(ColorSettingFor(TerminalNames{"xterm-256color", nullptr, nullptr, "221203", nullptr, nullptr}),
              ColorSetting::KonsoleProfile);
    EXPECT_EQ(ColorSettingFor(TerminalNames{"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, "221203", nullptr,
                                            nullptr}),
              ColorSetting::Osc4);
    char out[16 * 64];
    const std::string each(out, static_cast<size_t>(EachColorReleaseSequence(ColorSetting::Osc4, out)));
    EXPECT_EQ(each.substr(0, 18), "\033]104;0\033\\\033]104;1\033\\");
    EXPECT_EQ(each.size(), 10u * 9 + 6u * 10);
    EXPECT_EQ(EachColorReleaseSequence(ColorSetting::LinuxConsole, out), 0);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A Konsole scheme named for its colors, private, holding every color in
// Konsole's sections; a newer one removes the older; release names the
// default profile's scheme, Breeze where no profile is named.
TEST(TerminalColors, KonsoleSchemesFollowTheColors) {
    const TemporaryFolder folder("konsole");
    const std::string data = folder.path() + "/data", config = folder.path() + "/config";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    TerminalPalette palette = {};
    for (int place = 0; place < TerminalColorCount; ++place) {
        palette.known[place] = true;
        palette.rgb[place][0] = static_cast<uint8_t>(place);
        palette.rgb[place][1] = static_cast<uint8_t>(100 + place);
        palette.rgb[place][2] = 200;
    }
    char out[128];
    const std::string sequence(out, static_cast<size_t>(KonsoleSchemeSequence(palette, out)));
    ASSERT_EQ(sequence.substr(0, 25), "\033]50;ColorScheme=textpal-");
    const std::string name = sequence.substr(17, sequence.size() - 18);
    const std::string path = data + "/konsole/" + name + ".colorscheme";
    const std::string text = FileText(path);
    for (const char* part : {"[Background]\nColor=17,117,200\n", "[Foreground]\nColor=16,116,200\n",
                             "[Color3]\nColor=3,103,200\n", "[Color3Intense]\nColor=11,111,200\n",
                             "[BackgroundIntense]\nColor=17,117,200\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << text;
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    palette.rgb[3][0] = 99;
    const std::string newer(out, static_cast<size_t>(KonsoleSchemeSequence(palette, out)));
    EXPECT_NE(newer, sequence);
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "the older scheme is removed";
    EXPECT_EQ(std::string(out, static_cast<size_t>(KonsoleProfileSequence(out))), "\033]50;ColorScheme=Breeze\a");
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    std::ofstream(config + "/konsolerc") << "[General]\nDefaultProfile=Wrong.profile\n[Desktop Entry]\nDefaultProfile=Mine.profile\n";
    std::ofstream(data + "/konsole/Mine.profile") << "[General]\nName=Mine\n\n[Appearance]\nColorScheme=Solarized\n";
    EXPECT_EQ(std::string(out, static_cast<size_t>(KonsoleProfileSequence(out))), "\033]50;ColorScheme=Solarized\a");
    // A name that would end the escape early is not sent.
    std::ofstream(data + "/konsole/Mine.profile") << "[Appearance]\nColorScheme=Evil\a\033]2;x\n";
    EXPECT_EQ(std::string(out, static_cast<size_t>(KonsoleProfileSequence(out))), "\033]50;ColorScheme=Breeze\a");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}

// The colors kept before the first painting come back as they were kept;
// a damaged file or a link under the name gives nothing.
TEST(TerminalColors, KeptColorsComeBackAsKept) {
    const TemporaryFolder folder("owncolors");
    const std::string path = folder.path() + "/state/terminal-0123";
    TerminalPalette palette = {};
    palette.known[0] = palette.known[ForegroundPlace] = true;
    palette.rgb[0][2] = 7;
    palette.rgb[ForegroundPlace][0] = 250;
    ASSERT_TRUE(KeepOwnColors(path.c_str(), palette));
    TerminalPalette read = {};
    ASSERT_TRUE(ReadOwnColors(path.c_str(), read));
    EXPECT_TRUE(read.known[0] && read.known[ForegroundPlace] && !read.known[1] && !read.known[BackgroundPlace]);
    EXPECT_EQ(read.rgb[0][2], 7);
    EXPECT_EQ(read.rgb[ForegroundPlace][0], 250);
    struct stat status;
    ASSERT_EQ(stat((folder.path() + "/state").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    std::ofstream(path, std::ios::app) << "x";
    EXPECT_FALSE(ReadOwnColors(path.c_str(), read)) << "too long";
    const std::string link = folder.path() + "/state/terminal-link";
    ASSERT_TRUE(KeepOwnColors((path + "2").c_str(), palette));
    ASSERT_EQ(symlink((path + "2").c_str(), link.c_str()), 0);
    EXPECT_FALSE(ReadOwnColors(link.c_str(), read));
    EXPECT_FALSE(ReadOwnColors((folder.path() + "/nowhere").c_str(), read));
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

// The entry that curses loaded answers for its own TERM (no file read:
// these names have none), whatever form its initc has; another TERM is
// looked up as before.
TEST(TerminalColors, TheEntryCursesLoadedAnswersForItsTerm) {
    struct Case {
        const char* term;
        const char* initc;
        ColorSetting setting;
    };
    const Case cases[] = {
        {"loaded-osc4", "\033]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%2.2X/%p3%2.2X/%p4%2.2X\033\\", ColorSetting::Osc4},
        {"loaded-console", "\033]P%p1%x%p2%{255}%*%{1000}%/%02x", ColorSetting::LinuxConsole},
        {"loaded-without", nullptr, ColorSetting::AskTerminal},
    };
    for (const Case& c : cases) {
        KnowEntryInitc(c.term, c.initc);
        EXPECT_EQ(ColorSettingFor(TerminalNames{c.term, nullptr, nullptr}), c.setting) << c.term;
        char initc[8];
        EXPECT_EQ(FindInitc(c.term, initc, sizeof initc), c.initc ? EntryLookup::HasInitc : EntryLookup::NoInitc);
        if (c.initc != nullptr) {
            EXPECT_EQ(std::string(initc), std::string(c.initc, 7)) << "cut to fit";
        }
    }
    EXPECT_EQ(FindInitc("not-loaded-nowhere", nullptr, 0), EntryLookup::NoEntry);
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

// What a test body in a terminal can do: end the adapter (show and keep) and take what
// reached the terminal, or only take what reached it.
struct Terminal {
    std::function<std::string()> shown;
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
        auto shown = [master] {
            KeepAdapterAtEnd();
            return Arrived(master);
        };
        auto arrived = [master] { return Arrived(master); };
        Terminal terminal = {shown, arrived};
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

// The first showing paints all 16 colors (ten sequences of 20 bytes, six of
// 21, color 0 first) and the default foreground and background (19 each),
// 364 bytes, then asks for all 18 back with the attributes request (169
// bytes); later ones send only what changed; a register that no text color
// shows and a write of the same value send nothing.
TEST_F(TerminalPainting, EachShowingSendsWhatChangedSinceTheLastOne) {
    std::string report = InTerminal(state, [](const Terminal& terminal) {
        Call(0x1010, 0x0014, 0x0000, 0x3F00);  // color 6 red
        std::string all = terminal.shown();
        std::string report = std::to_string(all.size()) + "|" + all.substr(0, 20) + "|";
        Call(0x1010, 0x0001, 0x0000, 0x0100);  // color 1, ANSI 4
        report += terminal.shown() + "|";
        Call(0x1010, 0x00C8, 0x0101, 0x0100);
        report += terminal.shown() + "|";
        Call(0x1010, 0x0001, 0x0000, 0x0100);
        report += terminal.shown() + "|";
        report += terminal.shown();  // nothing written at all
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
        std::string all = terminal.shown();
        return std::to_string(all.size()) + "|" + all.substr(all.find("\033]4;3;"), 20);
    });
    EXPECT_EQ(report, "533|\033]4;3;rgb:FF/00/00\033\\");
}

// A program that ends without writing a register (a usage line, a missing
// file) sends nothing, also when it read registers; one that wrote a
// register, changed or not (as an editor's start writes its working set),
// paints them all.
TEST_F(TerminalPainting, OnlyAProgramThatWroteARegisterPaints) {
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
        report += std::to_string(terminal.shown().size()) + "|";
        Call(0x1010, 0x0014, regs.cx, regs.dx);  // the same values back
        report += std::to_string(terminal.shown().size()) + "|";
        report += std::to_string(terminal.shown().size());
        return report;
    });
    EXPECT_EQ(report, "0|0|533|0");
}

}  // namespace
