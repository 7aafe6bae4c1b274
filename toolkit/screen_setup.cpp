#include "toolkit/screen_setup.h"

#include "platform/display.h"
#include "platform/text_screen.h"

namespace {
uint8_t clearAttribute = 0x07;
}  // namespace

void SetClearColors(uint8_t foreground, uint8_t background) {
    clearAttribute = static_cast<uint8_t>((background & 0x0F) << 4 | (foreground & 0x0F));
}

void ClearScreen() {
    for (uint8_t row = 1; row <= ScreenRows; ++row)
        for (uint8_t column = 1; column <= ScreenColumns; ++column)
            PutCell(row, column, ' ', clearAttribute);
    SetCursorPosition(1, 1);
}
