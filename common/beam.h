// The selected channel of a color, shared by both families.
#pragma once
#include <stdint.h>

typedef uint8_t Beam;
const Beam BeamRed = 1;
const Beam BeamGreen = 2;
const Beam BeamBlue = 3;
