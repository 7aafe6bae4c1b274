#include "toolkit/frame.h"

#include "platform/text_screen.h"
#include "toolkit/screen_write.h"

FrameSet CurrentFrameSet = {{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3}};

namespace {
enum FramePart { UpperLeft, LowerLeft, UpperRight, LowerRight, Horizontal, Vertical };

void HorizontalLine(uint8_t row, uint8_t left, uint8_t right, uint8_t leftCorner,
                    uint8_t rightCorner, uint8_t attribute) {
    PutCell(row, left, CurrentFrameSet.chars[leftCorner], attribute);
    for (uint16_t column = left + 1; column < right; ++column)
        PutCell(row, static_cast<uint8_t>(column), CurrentFrameSet.chars[Horizontal], attribute);
    PutCell(row, right, CurrentFrameSet.chars[rightCorner], attribute);
}
}  // namespace

void DrawFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
               uint8_t frameAttribute, uint8_t titleAttribute, const Text& title) {
    HorizontalLine(top, left, right, UpperLeft, UpperRight, frameAttribute);
    for (uint16_t row = top + 1; row < bottom; ++row) {
        PutCell(static_cast<uint8_t>(row), left, CurrentFrameSet.chars[Vertical], frameAttribute);
        PutCell(static_cast<uint8_t>(row), right, CurrentFrameSet.chars[Vertical], frameAttribute);
    }
    HorizontalLine(bottom, left, right, LowerLeft, LowerRight, frameAttribute);
    if (title.length == 0) return;
    const int width = right - left + 1;
    const int room = width > 2 ? width - 2 : 0;
    Text shown = title;
    if (shown.length > room) shown.length = static_cast<uint8_t>(room);
    WriteAt(shown, top, static_cast<uint8_t>(left + (width - shown.length) / 2), titleAttribute);
}
