#include "editor/color_panel.h"

#include "common/color_registers.h"
#include "common/names.h"
#include "editor/panel_layout.h"
#include "toolkit/screen_write.h"
#include "toolkit/text_ops.h"

namespace {
const PanelShape ColorPanelShape = {1, 7, 63};
const uint8_t FullBeam = 63;
const uint8_t PercentAttribute = 0x03;

void DrawBlank(uint8_t left, uint8_t top, Beam beam) {
    WriteAt(RepeatChar(' ', ColorPanelShape.barWidth), BeamRow(top, beam),
            static_cast<uint8_t>(left + 10), 0x00);
}

// A value above 63 can only come from a file; its bar stops at the end of
// the field so that it never overwrites the divider or the percentage.
void DrawBar(uint8_t left, uint8_t top, uint8_t color, Beam beam) {
    uint8_t value = BeamValue(color, beam);
    if (value > ColorPanelShape.barWidth) value = ColorPanelShape.barWidth;
    WriteAt(RepeatChar(0xB0, value), BeamRow(top, beam), static_cast<uint8_t>(left + 10),
            BeamBarAttribute(beam));
}

void DrawPercent(uint8_t left, uint8_t top, uint8_t color, Beam beam) {
    WriteAt(PercentText(BeamValue(color, beam), FullBeam), BeamRow(top, beam),
            static_cast<uint8_t>(left + 74), PercentAttribute);
}
}  // namespace

void DrawBeamBar(uint8_t left, uint8_t top, uint8_t color, Beam beam) {
    if (beam < BeamRed || beam > BeamBlue) return;
    DrawBlank(left, top, beam);
    DrawBar(left, top, color, beam);
    DrawPercent(left, top, color, beam);
}

void DrawAllBeamBars(uint8_t left, uint8_t top, uint8_t color) {
    for (Beam beam = BeamRed; beam <= BeamBlue; ++beam) DrawBeamBar(left, top, color, beam);
}

void DrawColorPanel(uint8_t left, uint8_t top, uint8_t color, Beam selected) {
    Text title = TextOf(" Color register : ");
    Append(title, ColorName(color));
    AppendChar(title, ' ');
    DrawPanelFrame(left, top, ColorPanelShape, title);
    DrawAllBeamBars(left, top, color);
    DrawBeamMarker(left, top, ColorPanelShape, selected);
}
