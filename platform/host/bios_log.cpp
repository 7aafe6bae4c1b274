#include "platform/host/bios_log.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
// -2: not looked at yet; -1: no log.
int logFile = -2;
}  // namespace

void LogVideoCall(const VideoRegisters& in) {
    if (logFile == -2) {
        const char* name = getenv("TEXTPAL_BIOS_LOG");
        logFile = name != nullptr && name[0] != '\0'
                      ? open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)
                      : -1;
    }
    if (logFile < 0) return;
    char line[32];
    int length = snprintf(line, sizeof line, "%04X %04X %04X %04X\n", in.ax, in.bx, in.cx, in.dx);
    // One write per line, so that lines of programs sharing the log never mix.
    ssize_t ignored = write(logFile, line, static_cast<size_t>(length));
    (void)ignored;
}
