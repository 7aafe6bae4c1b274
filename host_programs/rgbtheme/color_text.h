// Colors as the theme files write them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host_programs/rgbtheme/theme.h"

// "#rrggbb", "0xrrggbb" or X's "rgb:rr/gg/bb"; nothing for any other text.
std::optional<Rgb> ParseColor(std::string_view text);
// "rrggbb" alone, as foot and base16 write it.
std::optional<Rgb> ParseBareHex(std::string_view text);
// "r,g,b" in decimal 0..255, as Konsole, mintty and PuTTY write it.
std::optional<Rgb> ParseDecimalTriple(std::string_view text);
std::string DecimalTriple(const Rgb& color);
// Two lower-case hex digits.
std::string HexByte(uint8_t value);
// "#rrggbb" in lower case (prefix "" for the bare form).
std::string HexColor(const Rgb& color, const char* prefix = "#");

// The text with blanks and tabs taken off both ends.
std::string_view Trimmed(std::string_view text);
// A refused value for a message: quoted, cut if it is long.
std::string Quoted(std::string_view text);
// The text with each control character shown as "?", so that bytes of a
// file or its name never reach the terminal that shows a message as escapes.
std::string Printable(std::string_view text);
