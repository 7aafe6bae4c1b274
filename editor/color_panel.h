// RGBEDIT's register panel: the red, green and blue values of one text
// color as bars over 63 cells with percentages, and the selected beam.
#pragma once
#include <stdint.h>

#include "common/beam.h"

void DrawColorPanel(uint8_t left, uint8_t top, uint8_t color, Beam selected);
// One beam's bar and percentage; nothing for a value that is no beam.
void DrawBeamBar(uint8_t left, uint8_t top, uint8_t color, Beam beam);
void DrawAllBeamBars(uint8_t left, uint8_t top, uint8_t color);
