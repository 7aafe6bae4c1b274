#include "common/color_registers.h"

#include "common/video_services.h"

ColorRegisterSet WorkingColors;

static uint8_t& BeamByte(uint8_t color, Beam beam) {
    ColorTriple& triple = WorkingColors.colors[color];
    if (beam == BeamRed) return triple.red;
    if (beam == BeamGreen) return triple.green;
    return triple.blue;
}

void ReadColor(uint8_t color) {
    uint8_t red, green, blue;
    ReadIndividualColorRegister(ReadIndividualPaletteRegister(color), red, green, blue);
    ColorTriple& triple = WorkingColors.colors[color];
    triple.red = red & 0x3F;
    triple.green = green & 0x3F;
    triple.blue = blue & 0x3F;
}

void ReadAllColors() {
    for (uint8_t color = 0; color < 16; ++color) ReadColor(color);
}

void WriteColor(uint8_t color) {
    const ColorTriple& triple = WorkingColors.colors[color];
    SetIndividualColorRegister(ReadIndividualPaletteRegister(color), triple.red, triple.green,
                               triple.blue);
}

void WriteAllColors() {
    for (uint8_t color = 0; color < 16; ++color) WriteColor(color);
}

uint8_t PaletteValue(uint8_t color) { return ReadIndividualPaletteRegister(color); }

uint8_t BeamValue(uint8_t color, Beam beam) { return BeamByte(color, beam); }

bool IncreaseBeam(uint8_t color, Beam beam) {
    uint8_t& value = BeamByte(color, beam);
    if (value >= 63) return false;
    ++value;
    return true;
}

bool DecreaseBeam(uint8_t color, Beam beam) {
    uint8_t& value = BeamByte(color, beam);
    if (value == 0) return false;
    --value;
    return true;
}

// A palette register may hold bits 6 and 7 too (a VGA keeps them as
// written); the table covers only the color bits 0..5.
void ResetColor(uint8_t color) {
    WorkingColors.colors[color] = DefaultDacTable[PaletteValue(color) & 0x3F];
}
