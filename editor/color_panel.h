// RGBEDIT's register panel: the red, green and blue values of one text
// color as bars over 63 cells with percentages, and the selected beam.
#pragma once
#include <stdint.h>

void DrawColorPanel(uint8_t left, uint8_t top, uint8_t color);
// Mode 0: all three beams; 1..3: that beam only; any other: nothing.
void DrawBeamBars(uint8_t left, uint8_t top, uint8_t color, uint8_t mode);
