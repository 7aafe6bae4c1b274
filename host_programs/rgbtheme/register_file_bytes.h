// The color register file of the VGA family's programs (common/color_file)
// as bytes in memory, for rgbtheme, which reads and writes it under the
// host's file rules.
#pragma once
#include <string>

#include "common/color_registers.h"

// The set from a file's bytes, or a Refusal: a file rgbtheme reads must be
// exactly a register file, with every beam 0..63, because a larger value
// has no 8-bit form in any scheme.
ColorRegisterSet RegistersFromBytes(const std::string& bytes);
std::string BytesOfRegisters(const ColorRegisterSet& set);
