#include "host_programs/rgbtheme/theme.h"

const char* const AnsiNames[16] = {
    "black",        "red",          "green",         "yellow",
    "blue",         "magenta",      "cyan",          "white",
    "bright black", "bright red",   "bright green",  "bright yellow",
    "bright blue",  "bright magenta", "bright cyan", "bright white",
};

const char* const ColorNumberNames[16] = {
    "color0", "color1", "color2",  "color3",  "color4",  "color5",  "color6",  "color7",
    "color8", "color9", "color10", "color11", "color12", "color13", "color14", "color15",
};

int ColorNumber(std::string_view name) {
    if (name.size() < 6 || name.size() > 7 || name.substr(0, 5) != "color") return -1;
    const char first = name[5], second = name.size() == 7 ? name[6] : '0';
    if (first < '0' || first > '9' || second < '0' || second > '9') return -1;
    if (name.size() == 6) return first - '0';
    return first == '1' && second <= '5' ? 10 + (second - '0') : -1;
}

Theme Completed(const FoundColors& found, const char* const names[16]) {
    Theme theme;
    theme.name = found.name;
    for (int n = 0; n < 16; ++n) {
        if (!found.ansi[n])
            throw Refusal{"no color " + std::string(names[n]) + " (ANSI color " +
                          std::to_string(n) + ", " + AnsiNames[n] + ")"};
        theme.ansi[n] = *found.ansi[n];
    }
    return theme;
}
