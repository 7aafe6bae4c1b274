#include "tests/support/recorded_bios.h"

namespace {
AdapterState adapter;
bool adapterReady;
RecordedCall calls[RecordedCallCapacity];
uint16_t callCount;
}  // namespace

void ResetRecordedBios() {
    PowerOnState(adapter);
    adapterReady = true;
    callCount = 0;
}

AdapterState& RecordedAdapter() {
    if (!adapterReady) ResetRecordedBios();
    return adapter;
}

uint16_t RecordedCallCount() { return callCount; }

const RecordedCall& RecordedCallAt(uint16_t index) { return calls[index]; }

void ForgetRecordedCalls() { callCount = 0; }

void CallVideoBios(VideoRegisters& regs) {
    VideoRegisters in = regs;
    ServeVideoBios(RecordedAdapter(), regs);
    if (callCount < RecordedCallCapacity) calls[callCount++] = {in, regs};
}
