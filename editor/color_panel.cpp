#include "editor/color_panel.h"

#include "common/color_registers.h"
#include "editor/panel_layout.h"
#include "editor/screen_frame.h"
#include "editor/selected_beam.h"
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

void DrawBeamBars(uint8_t left, uint8_t top, uint8_t color, uint8_t mode) {
    if (mode >= BeamRed && mode <= BeamBlue) {
        DrawBlank(left, top, mode);
        DrawBar(left, top, color, mode);
        DrawPercent(left, top, color, mode);
        return;
    }
    if (mode != 0) return;
    for (Beam beam = BeamRed; beam <= BeamBlue; ++beam) DrawBlank(left, top, beam);
    for (Beam beam = BeamRed; beam <= BeamBlue; ++beam) DrawBar(left, top, color, beam);
    for (Beam beam = BeamRed; beam <= BeamBlue; ++beam) DrawPercent(left, top, color, beam);
}

void DrawColorPanel(uint8_t left, uint8_t top, uint8_t color) {
    Text title = TextOf(" Color register : ");
    Append(title, ColorName(color));
    AppendChar(title, ' ');
    DrawPanelFrame(left, top, ColorPanelShape, title);
    DrawBeamBars(left, top, color, 0);
    DrawBeamMarker(left, top, ColorPanelShape, SelectedBeam);
}
