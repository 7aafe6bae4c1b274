#include "toolkit/screen_write.h"

#include "platform/text_screen.h"

void WriteAt(const Text& text, uint8_t row, uint8_t column, uint8_t attribute) {
    for (uint8_t i = 0; i < text.length; ++i)
        PutCell(row, static_cast<uint8_t>(column + i), static_cast<uint8_t>(text.chars[i]), attribute);
}

void WriteDown(const Text& text, uint8_t row, uint8_t column, uint8_t attribute) {
    for (uint8_t i = 0; i < text.length; ++i)
        PutCell(static_cast<uint8_t>(row + i), column, static_cast<uint8_t>(text.chars[i]), attribute);
}
