// The keyboard: waits for a key (giving the system idle time while it
// waits) and returns its 16-bit BIOS code, scan code in the high byte and
// character in the low byte. The host shows the screen's changes first.
#pragma once
#include <stdint.h>

uint16_t ReadKey();
