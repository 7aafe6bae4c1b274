#include "platform/host/screen_cells.h"

uint16_t ScreenCells[ScreenRows][ScreenColumns];

namespace {
bool OnScreen(uint8_t row, uint8_t column) {
    return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns;
}
}  // namespace

void PutCell(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute) {
    if (OnScreen(row, column))
        ScreenCells[row - 1][column - 1] = static_cast<uint16_t>(attribute << 8 | character);
}

uint16_t GetCell(uint8_t row, uint8_t column) {
    return OnScreen(row, column) ? ScreenCells[row - 1][column - 1] : 0;
}
