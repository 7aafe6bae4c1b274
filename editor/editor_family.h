// What each editor does its own way; the shared program (editor_program)
// calls these, and each editor links its own definitions: RGBEDIT the color
// registers, PALEDIT the palette registers.
#pragma once
#include <stdint.h>

#include "base/text.h"
#include "common/beam.h"
#include "common/register_file.h"
#include "editor/screen_frame.h"

// The editor's own opening of the banner line, for instance " VGA color
// registers service. ".
extern const char BannerText[];
extern const char DefaultSaveName[];
extern const char LoadMask[];
// The register panel under the color selector.
extern const PanelDrawing RegisterPanel;

// At start: fills the working set from the adapter and writes it back whole.
void StartWorkingSet();
// Writes the whole working set to the adapter.
void WriteWorkingSet();
// Gray + (up) or Gray - on one beam of one color, written to the adapter;
// false when the step changed nothing that the panel shows.
bool StepBeam(uint8_t color, Beam beam, bool up);
// Draws what a step on the beam changed on the panel at (left, top).
void DrawStep(uint8_t left, uint8_t top, uint8_t color, Beam beam);
// F5 on one color: its default, written to the adapter.
void ResetToDefault(uint8_t color);
FileResult SaveWorkingSet(const Text& name);
FileResult LoadWorkingSet(const Text& name);
