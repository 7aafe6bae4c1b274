// The state file: a damaged one reads as power-on values, a write is atomic
// and merges only the registers this process wrote, and concurrent
// programs never lose each other's registers.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/adapter_classes.h"
#include "platform/host/adapter_state_file.h"
#include "platform/host/adapter_store.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

class AdapterFile : public ::testing::Test {
protected:
    TemporaryFolder folder{"adapterfile"};
    const std::string dir = folder.path();
    const std::string path = dir + "/state/adapter";

    std::string Bytes() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void Store(const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    AdapterState Read(bool* good = nullptr) const {
        AdapterState state;
        bool ok = ReadAdapterFile(path.c_str(), state);
        if (good != nullptr) *good = ok;
        return state;
    }
    // A child process that works on this test's state file as a program.
    ChildResult Program(const std::function<void()>& body) const {
        std::string file = path;
        return RunChild([file, body] {
            setenv("TEXTPAL_ADAPTER", file.c_str(), 1);
            unsetenv("TEXTPAL_BIOS_LOG");
            unsetenv("TERM");
            body();
        });
    }

};

void Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    VideoRegisters regs = {ax, bx, cx, dx};
    CallVideoBios(regs);
}

bool SameState(const AdapterState& a, const AdapterState& b) { return memcmp(&a, &b, sizeof a) == 0; }

AdapterState PowerOn() {
    AdapterState state;
    PowerOnState(state);
    return state;
}

TEST_F(AdapterFile, AGoodFileReadsBackAndEveryDamageReadsAsPowerOn) {
    AdapterState written = PowerOn();
    written.adapterClass = EgaClass;
    written.palette[6] = 0xC6;
    written.dac[200][1] = 33;
    ASSERT_EQ(mkdir((dir + "/state").c_str(), 0755), 0);
    ASSERT_TRUE(WriteAdapterFile(path.c_str(), written));
    bool good = false;
    EXPECT_TRUE(SameState(Read(&good), written));
    EXPECT_TRUE(good);
    const std::string original = Bytes();

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", original.substr(0, original.size() - 1)},
        {"one byte longer", original + '\0'},
        {"header only", original.substr(0, 6)},
    };
    for (size_t at : {size_t(0), size_t(4), size_t(5), size_t(30), original.size() - 1}) {
        std::string flipped = original;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x40);
        cases.push_back({"a flipped byte", flipped});
    }
    for (const Case& c : cases) {
        Store(c.bytes);
        EXPECT_TRUE(SameState(Read(&good), PowerOn())) << c.what;
        EXPECT_FALSE(good) << c.what;
    }
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_TRUE(SameState(Read(&good), PowerOn())) << "missing";
}

// Only a missing, empty or own file (its magic first) may be replaced;
// anything else is foreign with a reason, and a FIFO is never waited on.
TEST_F(AdapterFile, OnlyAMissingEmptyOrOwnFileIsReplaceable) {
    ASSERT_EQ(mkdir((dir + "/state").c_str(), 0700), 0);
    ASSERT_TRUE(WriteAdapterFile(path.c_str(), PowerOn()));
    const std::string own = Bytes();
    const std::string other = dir + "/other";
    std::ofstream(other) << "another program's file";
    struct Case {
        const char* what;
        std::function<void()> make;
        StateFileKind kind;
        const char* reason;  // a word of the reason, for a foreign file
    };
    const Case cases[] = {
        {"good", [&] { Store(own); }, StateFileKind::Good, nullptr},
        {"missing", [] {}, StateFileKind::Replaceable, nullptr},
        {"empty", [&] { Store(""); }, StateFileKind::Replaceable, nullptr},
        {"own, cut short", [&] { Store(own.substr(0, 9)); }, StateFileKind::Replaceable, nullptr},
        {"own magic only", [&] { Store(own.substr(0, 4)); }, StateFileKind::Replaceable, nullptr},
        {"a prefix of the magic", [&] { Store(own.substr(0, 3)); }, StateFileKind::Foreign, "not a textpal"},
        {"a register file", [&] { Store("V" + std::string(48, '\x10')); }, StateFileKind::Foreign, "not a textpal"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, StateFileKind::Foreign, "FIFO"},
        {"a folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, StateFileKind::Foreign, "folder"},
        {"a link to another file", [&] { ASSERT_EQ(symlink(other.c_str(), path.c_str()), 0); },
         StateFileKind::Foreign, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)remove(path.c_str());  // the entry the case before made, whatever it is
        c.make();
        AdapterState state;
        const StateFileCheck found = InspectAdapterFile(path.c_str(), state);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_TRUE(c.kind == StateFileKind::Good || SameState(state, PowerOn()));
        if (c.reason == nullptr) {
            EXPECT_EQ(found.reason, nullptr);
        } else {
            ASSERT_NE(found.reason, nullptr);
            EXPECT_NE(strstr(found.reason, c.reason), nullptr) << found.reason;
        }
    }
}

// The temporary file is created fresh and private, never through a name
// planted beside the state file, and none is left after a write.
TEST_F(AdapterFile, AWriteGoesThroughAFreshPrivateFile) {
    ASSERT_EQ(mkdir((dir + "/state").c_str(), 0700), 0);
    const std::string victim = dir + "/victim";
    ASSERT_EQ(symlink(victim.c_str(), (path + ".new").c_str()), 0);
    ASSERT_TRUE(WriteAdapterFile(path.c_str(), PowerOn()));
    EXPECT_NE(access(victim.c_str(), F_OK), 0) << "a file was made through the link";
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string listing = dir + "/state";
    std::vector<std::string> names;
    if (DIR* folder = opendir(listing.c_str())) {
        while (const dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"adapter", "adapter.new"}));
}

TEST_F(AdapterFile, WritesWaitForTheExitAndStayForTheNextProgram) {
    std::string file = path;
    ChildResult writer = Program([file] {
        Call(0x1010, 0x0014, 0x0203, 0x0100);
        Call(0x1000, 0x0906, 0, 0);
        if (access(file.c_str(), F_OK) == 0) _exit(5);  // written too early
    });
    ASSERT_EQ(writer.exitCode, 0);
    AdapterState expected = PowerOn();
    expected.dac[0x14][0] = 1;
    expected.dac[0x14][1] = 2;
    expected.dac[0x14][2] = 3;
    expected.palette[6] = 9;
    EXPECT_TRUE(SameState(Read(), expected));
    ChildResult reader = Program([] {
        VideoRegisters regs = {0x1007, 0x0006, 0, 0};
        CallVideoBios(regs);
        _exit(regs.bx >> 8);
    });
    EXPECT_EQ(reader.exitCode, 9);
}

TEST_F(AdapterFile, AKeepMergesOnlyWhatThisProgramWrote) {
    // The first program reads the state, then waits while a second one
    // writes, then writes a register of its own.
    ChildResult first = Program([] {
        VideoRegisters early = {0x1007, 0x0001, 0, 0};
        CallVideoBios(early);  // the state is held from here on
        pid_t second = fork();
        if (second == 0) {
            Call(0x1000, 0x3301, 0, 0);
            Call(0x1010, 0x0005, 0x0000, 0x3F00);
            exit(0);
        }
        int status;
        waitpid(second, &status, 0);
        Call(0x1000, 0x2202, 0, 0);
    });
    ASSERT_EQ(first.exitCode, 0);
    AdapterState state = Read();
    EXPECT_EQ(state.palette[1], 0x33);
    EXPECT_EQ(state.palette[2], 0x22);
    EXPECT_EQ(state.dac[5][0], 0x3F);
    EXPECT_EQ(state.palette[3], 0x03);
}

// A program held out of the lock past its bound says so and stops keeping,
// as it should; what must never happen is a program that kept its rounds
// finding them undone by another's merge. On a loaded machine a few may be
// held out, so each one's remark decides what is asked of its registers.
TEST_F(AdapterFile, ConcurrentProgramsKeepEveryOnesRegisters) {
    const int programs = 16;
    const int rounds = 20;
    std::vector<pid_t> children;
    for (int p = 0; p < programs; ++p) {
        (void)fflush(stdout);
        const std::string remarks = dir + "/remarks." + std::to_string(p);
        pid_t pid = fork();
        if (pid == 0) {
            setenv("TEXTPAL_ADAPTER", path.c_str(), 1);
            unsetenv("TERM");
            const int fd = open(remarks.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0 || dup2(fd, 2) < 0) _exit(2);
            // Its own palette register and color register, written and
            // kept round after round, and a shared one that all write.
            for (int round = 1; round <= rounds; ++round) {
                Call(0x1000, static_cast<uint16_t>(round << 8 | p), 0, 0);
                Call(0x1010, static_cast<uint16_t>(100 + p), static_cast<uint16_t>(round << 8), 0);
                Call(0x1010, 250, 0, static_cast<uint16_t>(p << 8));
                KeepAdapterAtEnd();
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    bool good = false;
    AdapterState state = Read(&good);
    ASSERT_TRUE(good);
    for (int p = 0; p < programs; ++p) {
        std::ifstream in(dir + "/remarks." + std::to_string(p));
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (said.find("held its lock for over 2 seconds") != std::string::npos) {
            // Power-on, or a round it kept before it was held out.
            const uint8_t palette = state.palette[p], green = state.dac[100 + p][1];
            EXPECT_TRUE(palette == PowerOn().palette[p] || (palette >= 1 && palette <= rounds)) << p;
            EXPECT_TRUE(green == PowerOn().dac[100 + p][1] || (green >= 1 && green <= rounds)) << p;
            continue;
        }
        EXPECT_EQ(said, "") << p;
        EXPECT_EQ(state.palette[p], rounds) << p;
        EXPECT_EQ(state.dac[100 + p][1], rounds) << p;
    }
    EXPECT_LT(state.dac[250][0], programs);
    EXPECT_EQ(Bytes().size(), 794u);
}

TEST_F(AdapterFile, ResetRestoresPowerOnAndKeepsTheClass) {
    ASSERT_EQ(Program([] {
                  SetAdapterClass(EgaClass);
                  Call(0x1010, 0x0007, 0x0101, 0x0100);
              }).exitCode,
              0);
    EXPECT_EQ(Read().adapterClass, EgaClass);
    ASSERT_EQ(Program([] { ResetAdapter(); }).exitCode, 0);
    AdapterState expected = PowerOn();
    expected.adapterClass = EgaClass;
    EXPECT_TRUE(SameState(Read(), expected));
}

TEST_F(AdapterFile, TheBiosLogHasOneLinePerCallOfTheRegistersPassedIn) {
    std::string log = dir + "/bios.log";
    ChildResult child = Program([log] {
        setenv("TEXTPAL_BIOS_LOG", log.c_str(), 1);
        Call(0x1007, 0x000E, 0, 0);
        Call(0x1010, 0x003E, 0x2a0b, 0xFF00);
    });
    ASSERT_EQ(child.exitCode, 0);
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "1007 000E 0000 0000\n1010 003E 2A0B FF00\n");
}

}  // namespace
