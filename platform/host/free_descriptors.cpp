#include "platform/host/free_descriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {
// What an editor holds at most beside the descriptors it was started with:
// the caught signals' pipe (two) and the terminal it paints, held to the
// end, and the two that keeping the state takes at once (its lock and the
// fresh file); terminfo, a folder listed or a file saved or loaded take
// one at a time, never while the state is kept.
const int NeededDescriptors = 5;
}  // namespace

bool EnoughFreeDescriptors(const char* program) {
    int taken[NeededDescriptors];
    int got = 0;
    bool tooFew = false;
    for (; got < NeededDescriptors; ++got) {
        taken[got] = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (taken[got] < 0) {
            // Without standard input the terminal check says so.
            tooFew = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    for (int i = 0; i < got; ++i) close(taken[i]);
    if (tooFew)
        (void)fprintf(stderr,
                      "%s: too few free file descriptors (%d of the %d it needs): "
                      "raise the limit of open files (ulimit -n)\n",
                      program, got, NeededDescriptors);
    return !tooFew;
}
