// Colors as the theme files write them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host_programs/rgbtheme/theme.h"

// The value of a hex digit, -1 for any other character.
int HexDigitValue(char c);
// The length of the well-formed UTF-8 sequence at text[at] (1 for ASCII),
// 0 where none starts: a stray byte, an overlong form, a surrogate, a
// point beyond U+10FFFF, a sequence cut short.
size_t Utf8Length(std::string_view text, size_t at);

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

// Whether a scheme with this background is a dark one (its luma below half).
bool IsDarkColor(const Rgb& color);

// The text with blanks and tabs taken off both ends.
std::string_view Trimmed(std::string_view text);
// A refused value for a message: quoted, cut if it is long.
std::string Quoted(std::string_view text);
// The text with every control character shown as "?", so that bytes of
// a file or its name never reach the terminal that shows a message as
// escapes: C0 and DEL, C1 as raw bytes 80h-9Fh (outside a UTF-8
// sequence) and as UTF-8 (U+0080 to U+009F). Every other character,
// and every other byte, stays as it is.
std::string Printable(std::string_view text);
// The text as a JSON string, in quotes, with what must be escaped escaped.
std::string JsonQuoted(std::string_view text);
