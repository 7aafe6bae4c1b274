// The keyboard: waits for a key (giving the system idle time while it
// waits) and returns its 16-bit BIOS code, scan code in the high byte and
// character in the low byte. What the program drew is shown by the frame
// (platform/frame.h) that comes before.
#pragma once
#include <stdint.h>

uint16_t ReadKey();
