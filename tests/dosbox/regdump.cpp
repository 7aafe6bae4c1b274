// REGDUMP FILE: writes the adapter's state as the video BIOS reports it:
// the 16 palette registers (AX 1007h), the 256 color registers as red,
// green, blue (AX 1015h), then the 80x25 text screen at B800:0000 as
// character and attribute pairs; 4784 bytes in all.
#include "platform/dos/interrupt.h"
#include "tests/dosbox/tool_support.h"

namespace {

struct Dump {
    uint8_t palette[16];
    uint8_t colors[256][3];
    uint8_t screen[4000];
};
Dump dump;

}  // namespace

int main() {
    Text tail, file;
    ReadTail(tail);
    if (!TailWord(tail, 0, file)) return 1;

    for (uint8_t reg = 0; reg < 16; ++reg) {
        Registers r = RegistersWithAx(0x1007);
        r.bx = reg;
        Interrupt<0x10>(r);
        dump.palette[reg] = static_cast<uint8_t>(r.bx >> 8);
    }
    for (uint16_t reg = 0; reg < 256; ++reg) {
        Registers r = RegistersWithAx(0x1015);
        r.bx = reg;
        Interrupt<0x10>(r);
        dump.colors[reg][0] = static_cast<uint8_t>(r.dx >> 8);
        dump.colors[reg][1] = static_cast<uint8_t>(r.cx >> 8);
        dump.colors[reg][2] = static_cast<uint8_t>(r.cx);
    }
    for (uint16_t i = 0; i < static_cast<uint16_t>(sizeof dump.screen); ++i)
        dump.screen[i] = PeekFarByte(0xB800, i);
    return WriteWholeFile(file, &dump, sizeof dump);
}
