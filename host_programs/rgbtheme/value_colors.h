// Colors in the value trees of the structured readers.
#pragma once
#include <string>

#include "host_programs/rgbtheme/theme.h"
#include "host_programs/rgbtheme/value_tree.h"

// The color a string value gives ("#rrggbb" and the forms ParseColor
// takes), or a Refusal naming it, with its line.
Rgb ColorOfValue(const Value& value, const std::string& name);
// Found colors n, n + 1, ... from an array of count color strings (a
// missing array is no color found), or a Refusal naming name[i] for a
// wrong one.
void TakeColorArray(const Value* array, const std::string& name, int count, int first, FoundColors& found);
