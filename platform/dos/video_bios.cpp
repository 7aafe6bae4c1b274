#include "platform/video_bios.h"

#include "platform/dos/interrupt.h"

void CallVideoBios(VideoRegisters& regs) {
    Registers r = {regs.ax, regs.bx, regs.cx, regs.dx, 0, 0, false};
    Interrupt<0x10>(r);
    regs.ax = r.ax;
    regs.bx = r.bx;
    regs.cx = r.cx;
    regs.dx = r.dx;
}
