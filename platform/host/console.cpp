// The command-line programs' console on the host: the arguments as the DOS
// command tail, standard output as DOS sees it (every character device is
// one), and the DOS ways of ending.
#include "platform/console.h"

#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/host/dos_error_numbers.h"
#include "platform/host/program_arguments.h"

namespace {

const int StandardOutput = 1;
const uint8_t DiskFull = 101;
const uint8_t CtrlBreakCode = 255;

// A write to a closed pipe is a run-time error, not a silent death (every
// host program meets the file-size limit so from its start).
void IgnoreBrokenPipes() { (void)signal(SIGPIPE, SIG_IGN); }

// The image a break must not leave behind, its name resolved beforehand as
// DosDelete resolves it, since the handler may only make plain system calls.
struct RemovedAtBreak {
    volatile sig_atomic_t armed;
    int handle;
    char path[PATH_MAX];
};

RemovedAtBreak removed;

void EndAtCtrlBreak(int) {
    if (removed.armed) {
        close(removed.handle);
        unlink(removed.path);
    }
    _exit(CtrlBreakCode);
}

// False when the characters do not all fit.
bool AppendWhole(Text& text, const char* chars) {
    for (; *chars != '\0'; ++chars) {
        if (text.length == sizeof text.chars) return false;
        text.chars[text.length++] = *chars;
    }
    return true;
}

}  // namespace

void InstallCommandLineHandlers() {
    IgnoreBrokenPipes();
    struct sigaction action = {};
    action.sa_handler = EndAtCtrlBreak;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void RemoveAtBreak(const Text& name, FileHandle handle) {
    char given[sizeof name.chars + 1];
    for (uint8_t i = 0; i < name.length; ++i) given[i] = name.chars[i];
    given[name.length] = '\0';
    if (realpath(given, removed.path) == nullptr) memcpy(removed.path, given, sizeof given);
    removed.handle = handle;
    // The handler must never see the flag before the name.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    removed.armed = 1;
}

void KeepAtBreak() { removed.armed = 0; }

bool CommandTail(Text& tail) {
    tail.length = 0;
    const ProgramArguments arguments = StartArguments();
    for (int i = 1; i < arguments.count; ++i) {
        if (i > 1 && !AppendWhole(tail, " ")) return false;
        if (!AppendWhole(tail, arguments.values[i])) return false;
    }
    return true;
}

// Every character device is a device to DOS (a terminal, /dev/null,
// /dev/full); pipes and files are not.
bool OpenStandardOutput(void (*flushAtReturn)()) {
    IgnoreBrokenPipes();
    struct stat info;
    const bool device = fstat(StandardOutput, &info) == 0 && S_ISCHR(info.st_mode);
    // Failing that, the exit calls still flush.
    if (!device) (void)atexit(flushAtReturn);
    return device;
}

uint8_t WriteStandardOutput(const uint8_t* bytes, uint8_t count) {
    ssize_t put;
    do put = write(StandardOutput, bytes, count);
    while (put < 0 && errno == EINTR);
    if (put < 0) return DosErrorNumber(errno);
    return static_cast<size_t>(put) == count ? 0 : DiskFull;
}

// One character per write, as DOS's direct console output does.
void WriteConsoleChar(char c) { (void)WriteStandardOutput(reinterpret_cast<const uint8_t*>(&c), 1); }

void EndProgram(uint8_t code) { exit(code); }
