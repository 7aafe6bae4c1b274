// The command-line programs' console on the host: the arguments as the DOS
// command tail, standard output line by line on a terminal and in a 128-byte
// buffer otherwise, and the DOS ways of ending.
#include "platform/console.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/run_error.h"
#include "platform/host/dos_error_numbers.h"

namespace {

const int StandardOutput = 1;
const uint8_t DiskFull = 101;
const uint8_t CtrlBreakCode = 255;

enum class OutputKind : uint8_t { NotAsked, ToFile, ToTerminal };

struct OutputBuffer {
    char bytes[128];
    uint8_t count;
    OutputKind kind;
};

OutputBuffer output;

uint8_t WriteOut(const char* bytes, size_t count) {
    ssize_t put;
    do put = write(StandardOutput, bytes, count);
    while (put < 0 && errno == EINTR);
    if (put < 0) return DosErrorNumber(errno);
    return static_cast<size_t>(put) == count ? 0 : DiskFull;
}

uint8_t Flush() {
    uint8_t count = output.count;
    output.count = 0;
    return count == 0 ? 0 : WriteOut(output.bytes, count);
}

void FlushAtExit() { Flush(); }

uint8_t Put(char byte) {
    output.bytes[output.count++] = byte;
    return output.count == sizeof output.bytes ? Flush() : 0;
}

// A failed write to a closed pipe is a run-time error, not a silent death.
void IgnoreBrokenPipes() { (void)signal(SIGPIPE, SIG_IGN); }

void EndAtCtrlBreak(int) { _exit(CtrlBreakCode); }

}  // namespace

void InstallCommandLineHandlers() {
    IgnoreBrokenPipes();
    struct sigaction action = {};
    action.sa_handler = EndAtCtrlBreak;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void ReadCommandTail(Text& tail) {
    tail.length = 0;
    int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // Each argument ends with a NUL; the program's own name comes first.
    bool inName = true;
    unsigned pendingBlanks = 0;
    char chunk[4096];
    ssize_t got;
    while (tail.length < sizeof tail.chars && (got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\0') {
                if (inName)
                    inName = false;
                else
                    ++pendingBlanks;
                continue;
            }
            if (inName) continue;
            for (; pendingBlanks > 0; --pendingBlanks) AppendChar(tail, ' ');
            AppendChar(tail, chunk[i]);
        }
    }
    close(fd);
}

uint8_t WriteOutputLine(const Text& line) {
    if (output.kind == OutputKind::NotAsked) {
        IgnoreBrokenPipes();
        output.kind = isatty(StandardOutput) ? OutputKind::ToTerminal : OutputKind::ToFile;
        // Failing that, ExitProgram and RunError still flush.
        if (output.kind == OutputKind::ToFile) (void)atexit(FlushAtExit);
    }
    uint8_t error = 0;
    for (uint8_t i = 0; i < line.length && error == 0; ++i) error = Put(line.chars[i]);
    if (error == 0) error = Put('\r');
    if (error == 0) error = Put('\n');
    if (error == 0 && output.kind == OutputKind::ToTerminal) error = Flush();
    return error;
}

void ExitProgram(uint8_t code) {
    Flush();
    exit(code);
}

void RunError(uint8_t code, uint16_t segment, uint16_t offset) {
    Flush();
    Text report = RunErrorReport(code, segment, offset);
    // One character per write, as DOS's direct console output does.
    for (uint8_t i = 0; i < report.length; ++i) WriteOut(&report.chars[i], 1);
    exit(code);
}
