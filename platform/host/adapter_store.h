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
// first call; the video BIOS serves its calls on it.
AdapterState& HeldAdapter();

// Shows the adapter on the controlling terminal's colors when a register
// was written since it was last shown (changed or not), sending what
// differs from what this process showed last.
void ShowWrittenRegisters();
// True while registers changed since the state file last took them.
bool AdapterUnkept();
// Merges the changed registers into the state file as it is now (with what
// other programs wrote meanwhile) when its lock is free at once; true when
// the file took them. While another program holds the lock they stay
// marked for the next try; any other failure is said once and ends the
// keeping.
bool TryKeepAdapter();
// The program's end, also the exit handler and a terminating signal's:
// shows what was written and keeps the changed registers, waiting for the
// lock a bounded time. Only a program that wrote a register paints its
// terminal, so that a usage line or a failed file leaves the colors alone.
void KeepAdapterAtEnd();

// The "reboot" of the simulated PC: every register at its power-on value,
// the adapter class kept. Written at the next keep.
void ResetAdapter();
// Installs another adapter (0..5); written at the next keep.
void SetAdapterClass(uint8_t adapterClass);

// Notes a call served with these registers passed in: a register write,
// changed or not, is shown on the terminal at the next frame or end, and a
// changed register is kept in the state file then.
void NoteCall(const VideoRegisters& in, bool changed);

// The state file's name as the environment gives it (see above); empty
// when there is no home at all.
void AdapterStatePath(char* path, unsigned long size);
