#include "platform/speaker.h"

#include "platform/dos/interrupt.h"
#include "platform/dos/port_io.h"

namespace {
const uint32_t TimerHertz = 1193182;
const uint16_t TimerControl = 0x43;
const uint16_t TimerChannel2 = 0x42;
const uint16_t SpeakerGate = 0x61;
const uint16_t BiosSegment = 0x0040;
const uint16_t TickCountOffset = 0x006C;
const uint16_t MillisecondsPerTick = 55;
}  // namespace

void SoundOn(uint16_t hertz) {
    if (hertz == 0) {
        SoundOff();
        return;
    }
    uint32_t divisor = TimerHertz / hertz;
    if (divisor > 0xFFFF) divisor = 0xFFFF;
    OutPort(TimerControl, 0xB6);  // channel 2, both bytes, square wave
    OutPort(TimerChannel2, static_cast<uint8_t>(divisor & 0xFF));
    OutPort(TimerChannel2, static_cast<uint8_t>(divisor >> 8));
    OutPort(SpeakerGate, static_cast<uint8_t>(InPort(SpeakerGate) | 0x03));
}

void SoundOff() { OutPort(SpeakerGate, static_cast<uint8_t>(InPort(SpeakerGate) & ~0x03)); }

void WaitMilliseconds(uint16_t milliseconds) {
    const uint32_t microseconds = static_cast<uint32_t>(milliseconds) * 1000u;
    Registers r = RegistersWithAx(0x8600);
    r.cx = static_cast<uint16_t>(microseconds >> 16);
    r.dx = static_cast<uint16_t>(microseconds & 0xFFFF);
    Interrupt<0x15>(r);
    if (!r.carry) return;
    // Without the BIOS wait: whole timer ticks of about 55 ms.
    const uint16_t ticks = static_cast<uint16_t>((milliseconds + MillisecondsPerTick - 1) / MillisecondsPerTick);
    const uint16_t start = PeekFarWord(BiosSegment, TickCountOffset);
    while (static_cast<uint16_t>(PeekFarWord(BiosSegment, TickCountOffset) - start) < ticks) {
    }
}
