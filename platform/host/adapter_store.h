// The adapter this process works on, between the video BIOS calls and the
// state file, so that the values written stay in effect for every later
// program.
#pragma once
#include <stdint.h>

#include "platform/host/adapter_model.h"
#include "platform/video_bios.h"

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

// The held state for the BIOS to serve a call on.
AdapterState& AdapterForCall();
// Notes a call served with these registers passed in: a register write,
// changed or not, is shown on the terminal at the next flush, and a
// changed register is written to the state file then.
void NoteCall(const VideoRegisters& in, bool changed);

// The state file's name as the environment gives it (see above); empty
// when there is no home at all.
void AdapterStatePath(char* path, unsigned long size);
