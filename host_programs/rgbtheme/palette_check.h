// rgbtheme check: how readable a register file's text colors are, for
// advice only.
#pragma once
#include <string>

#include "common/color_registers.h"

struct PaletteCheck {
    std::string report;  // plain text for a terminal
    bool strictPasses;   // 7 on 0, and every bright color 8..15 on 0, at 4.5:1 or more
};

// Below these a pair is marked.
const double BodyTextContrast = 4.5, LargeTextContrast = 3.0;
// Two colors closer than this (CIE 1976 Delta E) are hard to tell apart.
const double DistinctDistance = 10.0;

PaletteCheck CheckedPalette(const ColorRegisterSet& set);
