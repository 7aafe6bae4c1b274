// PALEDIT: the sixteen palette registers themselves, four levels per beam.
#include "common/palette_file.h"
#include "common/palette_registers.h"
#include "editor/editor_family.h"
#include "editor/palette_panel.h"
#include "toolkit/toolkit_start.h"

const char BannerText[] = " EGA palette registers service. ";
const char DefaultSaveName[] = "palette.ega";
const char LoadMask[] = "*.ega";
const PanelDrawing RegisterPanel = DrawPalettePanel;

void StartWorkingSet() {
    InitPaletteRegisters(AdapterClass());
    WriteAllPaletteRegisters();
}

void WriteWorkingSet() { WriteAllPaletteRegisters(); }

// Also at the first or last level: the register is written and the panel
// redrawn whether or not the value changed.
bool StepBeam(uint8_t color, Beam beam, bool up) {
    if (up)
        IncreasePaletteBeam(color, beam);
    else
        DecreasePaletteBeam(color, beam);
    WritePaletteRegister(color, WorkingPalette.values[color]);
    return true;
}

void DrawStep(uint8_t left, uint8_t top, uint8_t color, Beam beam) { DrawPalettePanel(left, top, color, beam); }

void ResetToDefault(uint8_t color) {
    ResetPaletteRegister(color);
    WriteAllPaletteRegisters();
}

FileResult SaveWorkingSet(const Text& name) { return WritePaletteFile(name, WorkingPalette); }

FileResult LoadWorkingSet(const Text& name) { return ReadPaletteFile(name, WorkingPalette); }
