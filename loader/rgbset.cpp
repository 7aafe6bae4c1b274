#include "platform/video_bios.h"
int main() {
    VideoRegisters r = {0x1007, 0x0006, 0, 0};
    CallVideoBios(r);
    return r.bx >> 8;
}
