// The EGA family's model: the 16 palette registers, rgbRGB with two bits
// (four levels) per beam; bits 6 and 7 belong to no beam and are kept.
#pragma once
#include <stdint.h>

#include "common/beam.h"

struct PaletteRegisterSet {
    uint8_t values[16];
};

// The program's one working set.
extern PaletteRegisterSet WorkingPalette;

// The power-on palette of the 16-color text modes.
extern const uint8_t DefaultPaletteTable[16];

void WritePaletteRegister(uint8_t color, uint8_t value);
void WriteAllPaletteRegisters();
void ReadPaletteRegister(uint8_t color);
void ReadAllPaletteRegisters();
// 8 x level: 0, 8, 16 or 24.
uint8_t PaletteBeamValue(uint8_t color, Beam beam);
void IncreasePaletteBeam(uint8_t color, Beam beam);
void DecreasePaletteBeam(uint8_t color, Beam beam);
void ResetPaletteRegister(uint8_t color);
// Reads the adapter for class 4 (VGA) or 5 (PGC); the power-on palette otherwise.
void InitPaletteRegisters(uint8_t adapterClass);
