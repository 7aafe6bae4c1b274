// Colors given as components from 0 to 1 in a color space.
#pragma once
#include <cstdint>

// An sRGB component from 0 to 1 as its nearest 8-bit value.
uint8_t EightBit(double component);
// Display P3 (the DCI-P3 primaries, the D65 white and the sRGB transfer
// function) made sRGB in place: decoded, taken through the linear map
// between the two sets of primaries, cut to sRGB's gamut, encoded again.
void DisplayP3ToSrgb(double rgb[3]);
