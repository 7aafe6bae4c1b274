// The adapter this process works on, between the video BIOS calls and the
// state file.
#pragma once
#include "platform/host/simulated_adapter.h"

// The held state for the BIOS to serve a call on.
AdapterState& AdapterForCall();
// Marks the register that the call with these registers passed in wrote,
// so that the next flush writes it.
void MarkWritten(const VideoRegisters& in);
