// RGBEDIT: the color registers behind the sixteen text colors.
#include "common/color_file.h"
#include "common/color_registers.h"
#include "editor/color_panel.h"
#include "editor/editor_family.h"

const char BannerText[] = " VGA color registers service. ";
const char DefaultSaveName[] = "colors.vga";
const char LoadMask[] = "*.vga";
const PanelDrawing RegisterPanel = DrawColorPanel;

void StartWorkingSet() {
    ReadAllColors();
    WriteAllColors();
}

void WriteWorkingSet() { WriteAllColors(); }

// At 0 or 63 nothing changes, so nothing is written or drawn.
bool StepBeam(uint8_t color, Beam beam, bool up) {
    const bool changed = up ? IncreaseBeam(color, beam) : DecreaseBeam(color, beam);
    if (changed) WriteColor(color);
    return changed;
}

void DrawStep(uint8_t left, uint8_t top, uint8_t color, Beam beam) { DrawBeamBar(left, top, color, beam); }

void ResetToDefault(uint8_t color) {
    ResetColor(color);
    WriteColor(color);
}

FileResult SaveWorkingSet(const Text& name) { return WriteColorFile(name, WorkingColors); }

FileResult LoadWorkingSet(const Text& name) { return ReadColorFile(name, WorkingColors); }
