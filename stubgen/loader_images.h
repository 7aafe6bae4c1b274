// The loader images that the converters write: a fixed head, the set's
// values in reverse color order (the image's loop counts from color 15 down
// to 0 and takes its data front to back), and a fixed tail. An image works
// only at offset 100h of its segment, where DOS loads a .COM program.
#pragma once
#include <stdint.h>

#include "common/color_registers.h"
#include "common/palette_registers.h"

const uint8_t ColorLoaderHeadSize = 11;
const uint8_t ColorLoaderTailSize = 78;
const uint8_t ColorLoaderImageSize = 137;
const uint8_t PaletteLoaderHeadSize = 11;
const uint8_t PaletteLoaderTailSize = 32;
const uint8_t PaletteLoaderImageSize = 59;

extern const uint8_t ColorLoaderHead[ColorLoaderHeadSize];
extern const uint8_t ColorLoaderTail[ColorLoaderTailSize];
extern const uint8_t PaletteLoaderHead[PaletteLoaderHeadSize];
extern const uint8_t PaletteLoaderTail[PaletteLoaderTailSize];

// Fills image with the whole loader image and returns its length.
uint8_t BuildColorLoaderImage(const ColorRegisterSet& set, uint8_t image[ColorLoaderImageSize]);
uint8_t BuildPaletteLoaderImage(const PaletteRegisterSet& set,
                                uint8_t image[PaletteLoaderImageSize]);
