#include "platform/video_bios.h"

void CallVideoBios(VideoRegisters&) {}
