// The 49-byte color register file: "V", then red, green, blue of colors 0..15.
#pragma once
#include "base/text.h"
#include "common/color_registers.h"
#include "common/register_file.h"

const uint8_t ColorFileHeader = 0x56;
// The header byte, then the set's own 48 bytes.
const uint8_t ColorFileSize = 1 + 48;

// Stops at the first failure; bytes read before it are already in the set.
FileResult ReadColorFile(const Text& name, ColorRegisterSet& set);
FileResult WriteColorFile(const Text& name, const ColorRegisterSet& set);
