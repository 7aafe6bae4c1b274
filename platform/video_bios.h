// The video BIOS, software interrupt 10h: the registers the palette
// services pass in and get back. DOS raises INT 10h; the host serves the
// call from its simulated adapter.
#pragma once
#include <stdint.h>

struct VideoRegisters {
    uint16_t ax, bx, cx, dx;
};

void CallVideoBios(VideoRegisters& regs);
