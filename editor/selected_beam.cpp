#include "editor/selected_beam.h"

Beam SelectedBeam = BeamRed;
