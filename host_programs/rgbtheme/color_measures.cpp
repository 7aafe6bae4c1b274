#include "host_programs/rgbtheme/color_measures.h"

#include <algorithm>
#include <cmath>

const Deficiency Deficiencies[3] = {
    {"protan", "red-blind",
     {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deutan", "green-blind",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritan", "blue-blind",
     {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

double LinearBeam(uint8_t beam) {
    const double c = beam / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

LinearRgb Linear(const Rgb& color) {
    return LinearRgb{LinearBeam(color.red), LinearBeam(color.green), LinearBeam(color.blue)};
}

double RelativeLuminance(const Rgb& color) {
    const LinearRgb linear = Linear(color);
    return 0.2126 * linear.red + 0.7152 * linear.green + 0.0722 * linear.blue;
}

double ContrastRatio(const Rgb& a, const Rgb& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LinearRgb Simulated(const Deficiency& deficiency, const LinearRgb& color) {
    const double in[3] = {color.red, color.green, color.blue};
    double out[3];
    for (int row = 0; row < 3; ++row) {
        const double* m = deficiency.matrix[row];
        out[row] = std::clamp(m[0] * in[0] + m[1] * in[1] + m[2] * in[2], 0.0, 1.0);
    }
    return LinearRgb{out[0], out[1], out[2]};
}

namespace {

struct Lab {
    double l, a, b;
};

double LabCurve(double t) {
    const double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

Lab LabOf(const LinearRgb& c) {
    // sRGB to XYZ, each over D65's white.
    const double x = (0.4124 * c.red + 0.3576 * c.green + 0.1805 * c.blue) / 0.95047;
    const double y = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
    const double z = (0.0193 * c.red + 0.1192 * c.green + 0.9505 * c.blue) / 1.08883;
    const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

}  // namespace

double ColorDistance(const LinearRgb& a, const LinearRgb& b) {
    const Lab p = LabOf(a), q = LabOf(b);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}
