// The adapter this process works on, between the video BIOS calls and the
// state file.
#pragma once
#include "platform/host/simulated_adapter.h"

// The held state for the BIOS to serve a call on.
AdapterState& AdapterForCall();
// Notes a call served with these registers passed in: a register write,
// changed or not, is shown on the terminal at the next flush, and a
// changed register is written to the state file then.
void NoteCall(const VideoRegisters& in, bool changed);
