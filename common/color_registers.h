// The VGA family's model: the 16 text colors as red, green, blue triples,
// kept in step with the color registers that the palette registers name.
#pragma once
#include <stdint.h>

#include "common/beam.h"

struct ColorTriple {
    uint8_t red, green, blue;
};

struct ColorRegisterSet {
    ColorTriple colors[16];
};

// The program's one working set.
extern ColorRegisterSet WorkingColors;

// Reset values, indexed by a palette register value 0..63.
extern const ColorTriple DefaultDacTable[64];

void ReadColor(uint8_t color);
void ReadAllColors();
void WriteColor(uint8_t color);
void WriteAllColors();
uint8_t PaletteValue(uint8_t color);
uint8_t BeamValue(uint8_t color, Beam beam);
// False, and nothing changed, at 63 (increase) or 0 (decrease).
bool IncreaseBeam(uint8_t color, Beam beam);
bool DecreaseBeam(uint8_t color, Beam beam);
void ResetColor(uint8_t color);
