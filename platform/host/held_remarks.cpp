#include "platform/host/held_remarks.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Standard error as it was, while a buffer stands in for it; -1 when
// nothing is held.
int savedError = -1;
}  // namespace

void HoldRemarks() {
    if (savedError >= 0 || !isatty(STDERR_FILENO)) return;
    // A buffer in memory, never a file that another user could reach.
    const int buffer = memfd_create("textpal-remarks", MFD_CLOEXEC);
    if (buffer < 0) return;
    (void)fflush(stderr);
    savedError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedError < 0 || dup2(buffer, STDERR_FILENO) < 0) {
        if (savedError >= 0) close(savedError);
        savedError = -1;
    }
    close(buffer);
}

void SayHeldRemarks() {
    if (savedError < 0) return;
    (void)fflush(stderr);
    const int buffer = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    (void)dup2(savedError, STDERR_FILENO);
    close(savedError);
    savedError = -1;
    if (buffer < 0) return;
    char text[512];
    ssize_t got;
    off_t at = 0;
    while ((got = pread(buffer, text, sizeof text, at)) > 0) {
        at += got;
        for (ssize_t sent = 0, wrote; sent < got; sent += wrote)
            if ((wrote = write(STDERR_FILENO, text + sent, static_cast<size_t>(got - sent))) <= 0) break;
    }
    close(buffer);
}
