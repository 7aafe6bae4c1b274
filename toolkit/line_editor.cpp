#include "toolkit/line_editor.h"

#include "base/key_codes.h"
#include "platform/display.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace {
struct Field {
    uint8_t row, column, width;
    uint8_t textAttribute, controlAttribute;
};

// The first character shown: the field scrolls just enough to keep the
// cursor in it, so that a text longer than the field stays whole.
uint8_t Scrolled(uint8_t first, uint8_t cursor, uint8_t width) {
    if (cursor < first) return cursor;
    if (cursor - first >= width) return static_cast<uint8_t>(cursor - width + 1);
    return first;
}

void ShowField(const Field& field, const Text& text, uint8_t first, uint8_t cursor) {
    for (uint8_t i = 0; i < field.width; ++i) {
        const uint8_t column = static_cast<uint8_t>(field.column + i);
        const uint16_t at = static_cast<uint16_t>(first + i);
        if (at >= text.length) {
            PutCell(field.row, column, ' ', field.textAttribute);
            continue;
        }
        const uint8_t c = static_cast<uint8_t>(text.chars[at]);
        // A control character shows as the letter it is typed with.
        if (c < 0x20) PutCell(field.row, column, static_cast<uint8_t>(c + 0x40), field.controlAttribute);
        else PutCell(field.row, column, c, field.textAttribute);
    }
    SetCursorPosition(field.row, static_cast<uint8_t>(field.column + cursor - first));
}

Text Trimmed(const Text& text) {
    uint8_t first = 0;
    uint8_t end = text.length;
    while (first < end && text.chars[first] == ' ') ++first;
    while (end > first && text.chars[end - 1] == ' ') --end;
    Text trimmed;
    trimmed.length = static_cast<uint8_t>(end - first);
    for (uint8_t i = 0; i < trimmed.length; ++i) trimmed.chars[i] = text.chars[first + i];
    return trimmed;
}

void Insert(Text& text, uint8_t& cursor, char c) {
    for (uint8_t i = text.length; i > cursor; --i) text.chars[i] = text.chars[i - 1];
    text.chars[cursor++] = c;
    ++text.length;
}

void Remove(Text& text, uint8_t at) {
    for (uint8_t i = at; i + 1 < text.length; ++i) text.chars[i] = text.chars[i + 1];
    --text.length;
}
}  // namespace

LineEnd EditLine(const Text& prompt, uint8_t row, uint8_t column, uint8_t maxLength,
                 uint8_t promptAttribute, uint8_t textAttribute, uint8_t controlAttribute,
                 Text& text) {
    for (uint8_t i = 0; i < prompt.length; ++i)
        PutCell(row, static_cast<uint8_t>(column + i), static_cast<uint8_t>(prompt.chars[i]), promptAttribute);
    // One cell beyond the longest text, for the cursor after it.
    const uint8_t shown = maxLength < 255 ? maxLength : 254;
    const Field field = {row, static_cast<uint8_t>(column + prompt.length), static_cast<uint8_t>(shown + 1),
                         textAttribute, controlAttribute};
    // A longer starting text is kept whole, never cut into another name;
    // typing stops at the longer of the two.
    const uint8_t room = text.length > maxLength ? text.length : maxLength;
    Text edited = text;
    uint8_t cursor = edited.length;
    uint8_t first = 0;
    const bool cursorWasVisible = CursorVisible();
    SetCursorVisible(true);
    LineEnd end = LineEnd::Entered;
    for (;;) {
        first = Scrolled(first, cursor, field.width);
        ShowField(field, edited, first, cursor);
        PresentFrame();
        const uint16_t key = ReadKey();
        if (key == EnterKey) break;
        if (key == EscKey) {
            end = LineEnd::Escaped;
            break;
        }
        if (key == LeftKey) {
            if (cursor > 0) --cursor;
        } else if (key == RightKey) {
            if (cursor < edited.length) ++cursor;
        } else if (key == HomeKey) {
            cursor = 0;
        } else if (key == EndKey) {
            cursor = edited.length;
        } else if (key == BackspaceKey) {
            if (cursor > 0) Remove(edited, --cursor);
        } else if (key == DeleteKey) {
            if (cursor < edited.length) Remove(edited, cursor);
        } else if ((key & 0xFF) != 0 && edited.length < room) {
            Insert(edited, cursor, static_cast<char>(key & 0xFF));
        }
    }
    SetCursorVisible(cursorWasVisible);
    if (end == LineEnd::Entered) text = Trimmed(edited);
    return end;
}
