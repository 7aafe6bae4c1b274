#include "host_programs/rgbtheme/palette_check.h"

#include <cstdio>
#include <vector>

#include "host_programs/rgbtheme/color_measures.h"
#include "platform/host/ansi_colors.h"

namespace {

const char* const PcNames[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",
    "brown",     "light gray", "dark gray",   "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",   "white",
};

std::string Format(const char* format, double value) {
    char text[32];
    (void)std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Named(int color) { return std::to_string(color) + " " + PcNames[color]; }

char Mark(double ratio) {
    if (ratio < LargeTextContrast) return '!';
    return ratio < BodyTextContrast ? '*' : ' ';
}

// One table: every text color on the backgrounds first..first+7.
std::string ContrastTable(const Rgb (&colors)[16], int first) {
    std::string out = "text color         on";
    for (int background = first; background < first + 8; ++background)
        out += Format("%6.0f", background) + (background < first + 7 ? " " : "");
    out += "\n";
    for (int text = 0; text < 16; ++text) {
        std::string label = (text < 10 ? " " : "") + Named(text);
        out += label + std::string(21 - label.size(), ' ');
        for (int background = first; background < first + 8; ++background) {
            const double ratio = ContrastRatio(colors[text], colors[background]);
            out += Format("%6.1f", ratio) + Mark(ratio);
        }
        while (out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

// The pairs a deficiency makes hard to tell apart that are not so to
// normal vision, each "a/b"; background pairs (with 0) apart.
void HardPairs(const Deficiency& deficiency, const Rgb (&colors)[16], std::vector<std::string>& pairs,
               std::vector<std::string>& onBackground) {
    LinearRgb seen[16], simulated[16];
    for (int c = 0; c < 16; ++c) {
        seen[c] = Linear(colors[c]);
        simulated[c] = Simulated(deficiency, seen[c]);
    }
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) {
            if (ColorDistance(seen[a], seen[b]) < DistinctDistance) continue;
            if (ColorDistance(simulated[a], simulated[b]) >= DistinctDistance) continue;
            if (a == 0)
                onBackground.push_back(Named(b));
            else
                pairs.push_back(Named(a) + " / " + Named(b));
        }
}

// "  heading: item, item, ..." wrapped under the heading at 78 columns.
std::string Listed(const std::string& heading, const std::vector<std::string>& items) {
    std::string out = "    " + heading + ":";
    if (items.empty()) return out + " none\n";
    size_t column = out.size();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = " " + items[i] + (i + 1 < items.size() ? "," : "");
        if (column + item.size() > 78) {
            out += "\n       ";
            column = 7;
        }
        out += item;
        column += item.size();
    }
    return out + "\n";
}

}  // namespace

PaletteCheck CheckedPalette(const ColorRegisterSet& set) {
    Rgb colors[16];
    for (int c = 0; c < 16; ++c) {
        const ColorTriple& triple = set.colors[c];
        colors[c] = Rgb{ScaledBeam(triple.red), ScaledBeam(triple.green), ScaledBeam(triple.blue)};
    }
    PaletteCheck check{"", true};
    std::string& out = check.report;
    out += "Contrast of each text color on each background (WCAG 2 ratio, 1 to 21);\n"
           "* below 4.5:1, too low for ordinary text; ! below 3:1, too low for any text.\n\n";
    out += ContrastTable(colors, 0);
    out += "\nWith bright backgrounds (blinking off):\n";
    out += ContrastTable(colors, 8);
    out += "\nColors hard to tell apart (closer than Delta E 10 in CIELAB, though not\n"
           "to normal vision), simulated with Machado, Oliveira and Fernandes (2009):\n";
    for (const Deficiency& deficiency : Deficiencies) {
        std::vector<std::string> pairs, onBackground;
        HardPairs(deficiency, colors, pairs, onBackground);
        out += std::string("  ") + deficiency.name + " (" + deficiency.title + "):\n";
        out += Listed("from each other", pairs);
        out += Listed("from the background, 0 black", onBackground);
    }
    std::vector<std::string> low;
    const double plain = ContrastRatio(colors[7], colors[0]);
    if (plain < BodyTextContrast) low.push_back("7 light gray" + Format(" (%.1f:1)", plain));
    for (int c = 8; c < 16; ++c) {
        const double ratio = ContrastRatio(colors[c], colors[0]);
        if (ratio < BodyTextContrast) low.push_back(Named(c) + Format(" (%.1f:1)", ratio));
    }
    check.strictPasses = low.empty();
    out += "\n";
    out += Listed("Below 4.5:1 on 0 black, of 7 and the bright colors 8..15", low).substr(4);
    return check;
}
