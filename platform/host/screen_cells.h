// The host's text screen: the cell array that the toolkit writes and the
// terminal presenter (and the tests) read.
#pragma once
#include <stdint.h>

#include "platform/text_screen.h"

// Character in the low byte, attribute in the high byte, as in text memory.
extern uint16_t ScreenCells[ScreenRows][ScreenColumns];
