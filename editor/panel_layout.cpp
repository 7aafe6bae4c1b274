#include "editor/panel_layout.h"

#include "editor/screen_frame.h"
#include "toolkit/frame.h"
#include "toolkit/screen_write.h"
#include "toolkit/text_ops.h"

namespace {
const uint8_t PanelAttribute = 0x03;
const uint8_t TitleAttribute = 0x0F;
const uint8_t MarkerAttribute = 0x0F;
const uint8_t PercentWidth = 4;

const char* const BeamLabels[3] = {"Red", "Green", "Blue"};
const uint8_t BeamRowOffsets[3] = {7, 9, 11};
const uint8_t BarAttributes[3] = {0x4C, 0x2A, 0x19};

// One line of the table: its border characters, the character that fills
// its fields, and the label shown in a beam row (none on a rule).
struct TableLine {
    uint8_t first, fill, divider, last;
    const char* label;
};

// Rows 6..12 below the origin. The Green row opens with a junction because
// the connector joins the frame there; the bottom line stops at the second
// divider and leaves the frame's own corner in place.
const TableLine TableLines[7] = {
    {0xC7, 0xC4, 0xC2, 0xB6, nullptr},
    {0xBA, ' ', 0xB3, 0xBA, "Red"},
    {0xC7, 0xC4, 0xC5, 0xB6, nullptr},
    {0xB6, ' ', 0xB3, 0xBA, "Green"},
    {0xC7, 0xC4, 0xC5, 0xB6, nullptr},
    {0xBA, ' ', 0xB3, 0xBA, "Blue"},
    {0xC8, 0xCD, 0xCF, 0, nullptr},
};
const uint8_t FirstTableRow = 6;

Text TableLineText(const TableLine& line, const PanelShape& shape) {
    Text text = RepeatChar(line.first, 1);
    if (line.label != nullptr) {
        Text label = RepeatChar(' ', shape.labelIndent);
        Append(label, line.label);
        Append(text, PadRight(label, shape.labelWidth));
    } else {
        Append(text, RepeatChar(line.fill, shape.labelWidth));
    }
    AppendChar(text, static_cast<char>(line.divider));
    Append(text, RepeatChar(line.fill, shape.barWidth));
    AppendChar(text, static_cast<char>(line.divider));
    if (line.last != 0) {
        Append(text, RepeatChar(line.fill, PercentWidth));
        AppendChar(text, static_cast<char>(line.last));
    }
    return text;
}
}  // namespace

uint8_t BeamRow(uint8_t top, Beam beam) {
    return static_cast<uint8_t>(top + BeamRowOffsets[beam - 1]);
}

uint8_t BeamBarAttribute(Beam beam) { return BarAttributes[beam - 1]; }

void DrawPanelFrame(uint8_t left, uint8_t top, const PanelShape& shape, const Text& title) {
    UseFrameSet(DoubleFrameSet);
    // Left border, label field, divider, bar field, divider, percentage
    // field, right border.
    uint8_t right =
        static_cast<uint8_t>(left + 1 + shape.labelWidth + shape.barWidth + PercentWidth + 3);
    DrawFrame(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + 5), right,
              static_cast<uint8_t>(top + 12),
              PanelAttribute, TitleAttribute, title);
    WriteDown(RepeatChar(0xB3, 4), static_cast<uint8_t>(top + 5), left, PanelAttribute);
    WriteAt(TextOf("\xC0\xB6"), static_cast<uint8_t>(top + 9), left, PanelAttribute);
    for (uint8_t i = 0; i < 7; ++i)
        WriteAt(TableLineText(TableLines[i], shape), static_cast<uint8_t>(top + FirstTableRow + i),
                static_cast<uint8_t>(left + 1), PanelAttribute);
}

void DrawBeamMarker(uint8_t left, uint8_t top, const PanelShape& shape, Beam beam) {
    if (beam < BeamRed || beam > BeamBlue) return;
    Text marker = RepeatChar(0x10, 1);
    Append(marker, BeamLabels[beam - 1]);
    AppendChar(marker, 0x11);
    WriteAt(marker, BeamRow(top, beam), static_cast<uint8_t>(left + 1 + shape.labelIndent),
            MarkerAttribute);
}

Text PercentText(uint16_t value, uint16_t full) {
    Text text = NumberText(static_cast<int32_t>(value) * 100 / full);
    AppendChar(text, '%');
    return PadRight(text, PercentWidth);
}
