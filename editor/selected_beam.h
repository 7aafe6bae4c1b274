// The beam the key loop has selected, which the register panels mark.
#pragma once
#include "common/beam.h"

extern Beam SelectedBeam;
