#include "host_programs/rgbtheme/color_spaces.h"

#include <cmath>

namespace {

// Linear Display P3 to linear sRGB: the sRGB primaries' matrix inverted
// times the P3 primaries' matrix, both to CIE XYZ with the D65 white.
const double P3ToSrgb[3][3] = {
    {1.2249401763, -0.2249401763, 0.0},
    {-0.0420569547, 1.0420569547, 0.0},
    {-0.0196375546, -0.0786360456, 1.0982736001},
};

double Decoded(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double Encoded(double v) {
    v = v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

}  // namespace

uint8_t EightBit(double component) {
    const double clipped = component < 0.0 ? 0.0 : component > 1.0 ? 1.0 : component;
    return static_cast<uint8_t>(std::lround(clipped * 255.0));
}

void DisplayP3ToSrgb(double rgb[3]) {
    const double linear[3] = {Decoded(rgb[0]), Decoded(rgb[1]), Decoded(rgb[2])};
    for (int row = 0; row < 3; ++row)
        rgb[row] = Encoded(P3ToSrgb[row][0] * linear[0] + P3ToSrgb[row][1] * linear[1] +
                           P3ToSrgb[row][2] * linear[2]);
}
