#include "editor/palette_panel.h"

#include "common/names.h"
#include "common/palette_registers.h"
#include "editor/panel_layout.h"
#include "toolkit/screen_write.h"
#include "toolkit/text_ops.h"

namespace {
const PanelShape PalettePanelShape = {2, 9, 24};
const uint8_t FullLevel = 24;
const uint8_t PercentAttribute = 0x03;
}  // namespace

void DrawPalettePanel(uint8_t left, uint8_t top, uint8_t color, Beam selected) {
    Text title = TextOf(" Register : ");
    Append(title, ColorName(color));
    AppendChar(title, ' ');
    DrawPanelFrame(left, top, PalettePanelShape, title);
    // The table left the bar fields blank, so an empty bar needs no write.
    for (Beam beam = BeamRed; beam <= BeamBlue; ++beam)
        WriteAt(RepeatChar(0xB0, PaletteBeamValue(color, beam)), BeamRow(top, beam),
                static_cast<uint8_t>(left + 12), BeamBarAttribute(beam));
    for (Beam beam = BeamRed; beam <= BeamBlue; ++beam)
        WriteAt(PercentText(PaletteBeamValue(color, beam), FullLevel), BeamRow(top, beam),
                static_cast<uint8_t>(left + 37), PercentAttribute);
    DrawBeamMarker(left, top, PalettePanelShape, selected);
}
