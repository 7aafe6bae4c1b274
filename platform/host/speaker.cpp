#include "platform/speaker.h"

#include <time.h>

#include "platform/host/terminal.h"

namespace {
bool sounding = false;
}  // namespace

// The terminal has no tone of a given pitch: its bell rings once when a
// tone starts.
void SoundOn(uint16_t) {
    if (!sounding) RingTerminalBell();
    sounding = true;
}

void SoundOff() { sounding = false; }

void WaitMilliseconds(uint16_t milliseconds) {
    struct timespec wait = {milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}
