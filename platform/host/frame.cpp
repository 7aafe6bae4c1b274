// The host's frame: the screen and the terminal's colors at once, the
// state file once per burst of keys. Keys closer together than the burst
// gap (a held key's repeat among them) are one burst; a long one keeps
// the state every keep interval, so that other programs see the registers
// within a moment.
#include "platform/frame.h"

#include <time.h>

#include "platform/host/adapter_store.h"
#include "platform/host/key_wait.h"
#include "platform/host/terminal.h"

namespace {
const int BurstGapMilliseconds = 150;
const long KeepIntervalMilliseconds = 500;

timespec lastKept = {0, 0};

long MillisecondsSinceLastKept() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - lastKept.tv_sec) * 1000 + (now.tv_nsec - lastKept.tv_nsec) / 1000000;
}

void Keep() {
    if (!TryKeepAdapter()) return;
    clock_gettime(CLOCK_MONOTONIC, &lastKept);
    ShowWrittenRegisters();
}
}  // namespace

void PresentFrame() {
    PresentScreen();
    ShowWrittenRegisters();
    if (!AdapterUnkept()) return;
    if (MillisecondsSinceLastKept() >= KeepIntervalMilliseconds) Keep();
    // The burst ends when no key follows within the gap; while the lock is
    // held by another program, each gap without a key tries it again.
    while (AdapterUnkept() && !KeyArrivesWithin(BurstGapMilliseconds)) Keep();
}
