#include "editor/screen_frame.h"

#include "common/names.h"
#include "common/notice.h"
#include "platform/text_screen.h"
#include "toolkit/frame.h"
#include "toolkit/screen_write.h"
#include "toolkit/text_ops.h"

namespace {
const uint8_t Square = 0xFE;
const uint8_t FullBlock = 0xDB;
const uint8_t Cyan = 0x03;
const uint8_t BrightWhite = 0x0F;
const uint8_t LightGray = 0x07;
const uint8_t Black = 0x00;

// The first help line holds the arrow glyphs, which have no printable
// spelling in a literal.
const char MoveHelp[] =
    "\x1B,\x1A-change color.\x18,\x19-change beam. F5-reset default value.";
}  // namespace

void DrawInfoWindow(const char* banner, uint8_t adapterClass, const Text& fileName) {
    Text line = TextOf(banner);
    Append(line, ProgramNotice);
    AppendChar(line, ' ');
    WriteAt(CenterFill(line, Square, ScreenColumns), 1, 1, 0x04);
    DrawFrame(1, 2, 59, 7, Cyan, BrightWhite, TextOf(" Info "));
    WriteAt(TextOf(MoveHelp), 3, 2, LightGray);
    WriteAt(TextOf("Gray+/Gray- - controls beam intensity. F2/F3 - save/load."), 4, 2, LightGray);
    WriteAt(PadRight(TextOf("Esc - quit."), 57), 5, 2, LightGray);
    WriteAt(RepeatChar(' ', 57), 6, 2, Black);
    WriteAt(TextOf("Adapter : "), 6, 2, Cyan);
    WriteAt(AdapterClassName(adapterClass), 6, 12, BrightWhite);
    WriteAt(TextOf("FileName : "), 6, 25, Cyan);
    WriteAt(FileNamePart(fileName), 6, 36, BrightWhite);
}

void DrawColorMap(uint8_t left, uint8_t top) {
    UseFrameSet(MixedFrameSet);
    for (uint8_t i = 0; i < 16; ++i)
        for (uint8_t j = 0; j < 8; ++j)
            PutCell(static_cast<uint8_t>(top + 1 + j), static_cast<uint8_t>(left + 1 + i), Square,
                    static_cast<uint8_t>(j * 16 + i));
    DrawFrame(left, top, static_cast<uint8_t>(left + 17), static_cast<uint8_t>(top + 9), Cyan,
              BrightWhite, TextOf(" Color map "));
}

void DrawColorBox(uint8_t left, uint8_t top, uint8_t color, bool selected) {
    UseFrameSet(selected ? DoubleFrameSet : SingleFrameSet);
    const uint8_t attribute = selected ? Cyan : LightGray;
    Text title = NumberText(color);
    AppendChar(title, static_cast<char>(selected ? 0xCD : 0xC4));
    DrawFrame(left, top, static_cast<uint8_t>(left + 4), static_cast<uint8_t>(top + 3), attribute,
              attribute, title);
    const Text blocks = RepeatChar(FullBlock, 3);
    WriteAt(blocks, static_cast<uint8_t>(top + 1), static_cast<uint8_t>(left + 1), color);
    WriteAt(blocks, static_cast<uint8_t>(top + 2), static_cast<uint8_t>(left + 1), color);
    if (selected) PutCell(static_cast<uint8_t>(top + 3), static_cast<uint8_t>(left + 2), 0xD1, Cyan);
}

void DrawTestStrip(uint8_t left, uint8_t top, uint8_t selected) {
    const Text test = TextOf("  Test  ");
    for (uint8_t i = 0; i < 16; ++i)
        WriteAt(test, static_cast<uint8_t>(top + i / 8), static_cast<uint8_t>(left + 7 * (i % 8)),
                static_cast<uint8_t>(selected * 16 + i));
}

void DrawColorSelector(uint8_t left, uint8_t top, uint8_t selected, Beam beam, PanelDrawing panel) {
    const uint8_t pointerRow = static_cast<uint8_t>(top + 4);
    for (uint8_t k = 0; k < 16; ++k) {
        DrawColorBox(static_cast<uint8_t>(left + 5 * k), top, k, k == selected);
        if (k != selected) continue;
        WriteAt(RepeatChar(' ', ScreenColumns), pointerRow, 1, Black);
        Text pointer = RepeatChar(0xDA, 1);
        Append(pointer, RepeatChar(0xC4, static_cast<uint8_t>(5 * k + 1)));
        AppendChar(pointer, static_cast<char>(0xD9));
        WriteAt(pointer, pointerRow, 1, Cyan);
    }
    panel(left, top, selected, beam);
    DrawFrame(left, static_cast<uint8_t>(top - 5), static_cast<uint8_t>(left + 58),
              static_cast<uint8_t>(top - 2), Cyan, BrightWhite, TextOf(" Test "));
    DrawTestStrip(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top - 4), selected);
}
