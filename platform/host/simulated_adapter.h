// The host's simulated VGA: 16 palette registers, 256 color registers of
// three 6-bit beams and an adapter class, kept in a state file so that the
// values written stay in effect for every later program.
#pragma once
#include <stdint.h>

#include "platform/video_bios.h"

struct AdapterState {
    uint8_t adapterClass;  // 0 Hercules ... 4 VGA, 5 PGC
    uint8_t palette[16];
    uint8_t dac[256][3];   // red, green, blue
};

// A VGA in text mode as it comes up: palette 00..05 14 07 38..3F, color
// registers 0..63 at the rgbRGB levels 0/21/42/63, 64..255 black.
void PowerOnState(AdapterState& state);

// Serves one INT 10h call of function group AH = 10h on the state; returns
// true when it changed a register. Other functions change nothing.
bool ServeVideoBios(AdapterState& state, VideoRegisters& regs);

// Environment: TEXTPAL_ADAPTER names the state file (default
// $XDG_STATE_HOME/textpal/adapter); TEXTPAL_BIOS_LOG, when set, names a file
// to which every INT 10h call is appended as one line "AX BX CX DX" of the
// registers passed in, four hex digits each.
