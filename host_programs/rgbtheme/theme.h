// A terminal color scheme: sixteen 8-bit colors in ANSI order, the order
// every terminal's own file holds them in.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Rgb {
    uint8_t red, green, blue;
    bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

struct Theme {
    std::string name;  // for the formats that carry one; may be empty
    std::array<Rgb, 16> ansi;
};

// What a reader has found so far.
struct FoundColors {
    std::string name;
    std::array<std::optional<Rgb>, 16> ansi;
};

// An input that cannot be used. line is 0 where nothing gives one.
struct Refusal {
    std::string message;
    int line = 0;
};

// "black" .. "bright white", for messages.
extern const char* const AnsiNames[16];
// "color0" .. "color15": the names X resources and kitty give them.
extern const char* const ColorNumberNames[16];
// n for the name "color<n>" (n 0..15, written as ColorNumberNames write
// it), -1 for any other; without a walk over the sixteen names.
int ColorNumber(std::string_view name);

// The sixteen colors, or a Refusal naming the first one missing by the
// name its format gives it (names[n] for ANSI color n).
Theme Completed(const FoundColors& found, const char* const names[16]);
