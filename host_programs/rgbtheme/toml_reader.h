// TOML as terminal color schemes use it (alacritty, WezTerm): comments,
// [table] and [[array of tables]] headers, dotted, bare and quoted keys,
// basic, literal and multi-line strings, integers, floats, booleans,
// arrays and inline tables. A date or time is kept as its text.
#pragma once
#include <string_view>

#include "host_programs/rgbtheme/value_tree.h"

// The document as an object, or a Refusal "not TOML: ..." with the line:
// a key or table defined twice, a key that is no table used as one, and
// every input over the reader limits.
Value ReadToml(std::string_view text);
