// Interrupt 10h on the host: served from the simulated adapter. Alone in its
// file so that a test can link its own video BIOS instead.
#include "platform/video_bios.h"

#include "platform/host/adapter_store.h"
#include "platform/host/bios_log.h"

void CallVideoBios(VideoRegisters& regs) {
    LogVideoCall(regs);
    VideoRegisters in = regs;
    NoteCall(in, ServeVideoBios(HeldAdapter(), regs));
}
