// What a color looks like to a reader: its relative luminance and the
// contrast of two colors as WCAG 2 defines them, its distance from
// another in CIELAB, and how it looks with a color-vision deficiency.
#pragma once
#include "host_programs/rgbtheme/theme.h"

// The linear light of an sRGB beam, 0..1.
double LinearBeam(uint8_t beam);
// WCAG 2's relative luminance, 0 (black) .. 1 (white).
double RelativeLuminance(const Rgb& color);
// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 .. 21.
double ContrastRatio(const Rgb& a, const Rgb& b);

// A color in linear sRGB light, 0..1 each.
struct LinearRgb {
    double red, green, blue;
};
LinearRgb Linear(const Rgb& color);

// A deficiency as Machado, Oliveira and Fernandes (2009) simulate it:
// a matrix on linear sRGB, here at severity 1.0 (dichromacy).
struct Deficiency {
    const char* name;   // "protan"
    const char* title;  // "red-blind"
    double matrix[3][3];
};
extern const Deficiency Deficiencies[3];

LinearRgb Simulated(const Deficiency& deficiency, const LinearRgb& color);
// CIE 1976 color difference (Delta E*ab) of two linear colors, D65 white.
double ColorDistance(const LinearRgb& a, const LinearRgb& b);
