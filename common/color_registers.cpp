#include "common/color_registers.h"

#include "common/video_services.h"

ColorRegisterSet WorkingColors;

// Two bits of the palette value per beam: the primary worth 42, the
// secondary worth 21. Entry 4 departs from the rule on purpose: 48,0,0, not
// 42,0,0, is the editor's reset value for color 4.
const ColorTriple DefaultDacTable[64] = {
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42},          // 00h
    {48, 0, 0}, {42, 0, 42}, {42, 42, 0}, {42, 42, 42},      // 04h
    {0, 0, 21}, {0, 0, 63}, {0, 42, 21}, {0, 42, 63},        // 08h
    {42, 0, 21}, {42, 0, 63}, {42, 42, 21}, {42, 42, 63},    // 0Ch
    {0, 21, 0}, {0, 21, 42}, {0, 63, 0}, {0, 63, 42},        // 10h
    {42, 21, 0}, {42, 21, 42}, {42, 63, 0}, {42, 63, 42},    // 14h
    {0, 21, 21}, {0, 21, 63}, {0, 63, 21}, {0, 63, 63},      // 18h
    {42, 21, 21}, {42, 21, 63}, {42, 63, 21}, {42, 63, 63},  // 1Ch
    {21, 0, 0}, {21, 0, 42}, {21, 42, 0}, {21, 42, 42},      // 20h
    {63, 0, 0}, {63, 0, 42}, {63, 42, 0}, {63, 42, 42},      // 24h
    {21, 0, 21}, {21, 0, 63}, {21, 42, 21}, {21, 42, 63},    // 28h
    {63, 0, 21}, {63, 0, 63}, {63, 42, 21}, {63, 42, 63},    // 2Ch
    {21, 21, 0}, {21, 21, 42}, {21, 63, 0}, {21, 63, 42},    // 30h
    {63, 21, 0}, {63, 21, 42}, {63, 63, 0}, {63, 63, 42},    // 34h
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},  // 38h
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},  // 3Ch
};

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
