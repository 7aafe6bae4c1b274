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

// Serves one INT 10h call on the state as the BIOS of its adapter class
// would: the palette services of function group AH = 10h where the adapter
// has them (color register beams keep 6 bits, palette registers 8), and the
// answers a program that detects the adapter gets (AX 1A00h, AH 12h BL 10h,
// AH 0Fh). Returns true when it changed a register; a call the adapter
// lacks changes nothing, registers included.
bool ServeVideoBios(AdapterState& state, VideoRegisters& regs);

// Environment: TEXTPAL_ADAPTER names the state file (default
// $XDG_STATE_HOME/textpal/adapter, then ~/.local/state/textpal/adapter);
// TEXTPAL_BIOS_LOG, when set, names a file to which every INT 10h call is
// appended as one line "AX BX CX DX" of the registers passed in, four
// upper-case hex digits each.

// The adapter as this process holds it, read from the state file at the
// first call.
const AdapterState& HeldAdapter();

// Writes the registers changed since the last flush into the state file
// (under its lock, merged with what other programs wrote meanwhile) and
// shows the adapter on the controlling terminal's colors, sending what
// differs from what this process showed last. The keyboard calls it before
// it waits for a key; at exit it runs by itself when the program wrote a
// register.
void FlushAdapter();

// The "reboot" of the simulated PC: every register at its power-on value,
// the adapter class kept. Written at the next flush.
void ResetAdapter();
// Installs another adapter (0..5); written at the next flush.
void SetAdapterClass(uint8_t adapterClass);
