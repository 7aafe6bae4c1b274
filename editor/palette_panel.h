// PALEDIT's register panel: the four levels of each beam of one palette
// register as bars over 24 cells with percentages, and the selected beam.
// Always drawn whole.
#pragma once
#include <stdint.h>

#include "common/beam.h"

void DrawPalettePanel(uint8_t left, uint8_t top, uint8_t color, Beam selected);
