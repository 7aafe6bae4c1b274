// What the host keeps of the display besides the cells: the cursor and the
// meaning of attribute bit 7, which the terminal presenter shows.
#pragma once
#include <stdint.h>

struct DisplayState {
    bool cursorVisible;
    uint8_t cursorRow, cursorColumn;  // from 1
    bool blinking;                    // on: bit 7 blinks; off: bright background
};

extern DisplayState HostDisplay;
