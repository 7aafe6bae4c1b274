#include "toolkit/screen_save.h"

#include <stdint.h>

#include "platform/text_screen.h"

namespace {
uint16_t savedCells[ScreenRows][ScreenColumns];
}  // namespace

void SaveScreen() {
    for (uint8_t row = 1; row <= ScreenRows; ++row)
        for (uint8_t column = 1; column <= ScreenColumns; ++column)
            savedCells[row - 1][column - 1] = GetCell(row, column);
}

void RestoreScreen() {
    for (uint8_t row = 1; row <= ScreenRows; ++row)
        for (uint8_t column = 1; column <= ScreenColumns; ++column) {
            const uint16_t cell = savedCells[row - 1][column - 1];
            PutCell(row, column, static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8));
        }
}
