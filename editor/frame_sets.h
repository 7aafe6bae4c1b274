// The editors' three frame styles, one constant table of 18 bytes.
#pragma once
#include <stdint.h>

#include "toolkit/frame.h"

enum FrameSetIndex : uint8_t { MixedFrameSet, DoubleFrameSet, SingleFrameSet };

extern const FrameSet FrameSets[3];

// Copies the set into the toolkit's current frame set, where it stays.
void UseFrameSet(FrameSetIndex set);
