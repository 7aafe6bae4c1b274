// YAML as color schemes use it (base16, base24, Gogh): one document of
// block mappings and sequences, with plain, quoted and block (| and >)
// scalars and comments. Scalars are all kept as strings, with their text
// as the file gives it ("000000" stays six digits). Flow collections,
// anchors, aliases and tags are refused: no scheme uses them, and aliases
// are how a small YAML file grows without end.
#pragma once
#include <string_view>

#include "host_programs/rgbtheme/value_tree.h"

// The document's value, or a Refusal "not YAML: ..." with the line, as
// for every input over the reader limits.
Value ReadYaml(std::string_view text);
