// JSON as the settings files of Windows Terminal and VS Code hold it:
// RFC 8259, with // and /* */ comments and commas before a closing
// bracket allowed, as those programs allow them.
#pragma once
#include <string_view>

#include "host_programs/rgbtheme/value_tree.h"

// The document's value, or a Refusal "not JSON: ..." with the line. A
// number beyond the range of a double is refused, as is every input over
// the reader limits.
Value ReadJson(std::string_view text);
