// TEXTPAL_BIOS_LOG: when set, every video BIOS call is appended to that
// file as one line "AX BX CX DX" of the registers passed in.
#pragma once
#include "platform/video_bios.h"

void LogVideoCall(const VideoRegisters& in);
