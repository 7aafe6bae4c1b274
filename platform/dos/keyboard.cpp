#include "platform/keyboard.h"

#include "platform/dos/interrupt.h"

namespace {
bool KeyReady() {
    uint16_t ax = 0x0100;
    uint8_t ready;
    asm volatile("int $0x16\n\tsetnz %1" : "+a"(ax), "=qm"(ready) :: "cc", "memory");
    return ready != 0;
}
}  // namespace

// The standard BIOS functions turn the enhanced keyboard's gray cursor keys
// into the plain codes (4800h, not 48E0h) and keep the keypad's + and -
// as 4E2Bh and 4A2Dh.
uint16_t ReadKey() {
    while (!KeyReady()) {
        // DOS idle call, so that TSRs and multitaskers get their time.
        Registers idle = RegistersWithAx(0);
        Interrupt<0x28>(idle);
    }
    Registers r = RegistersWithAx(0x0000);
    Interrupt<0x16>(r);
    return r.ax;
}
