#include "toolkit/toolkit_start.h"

#include "platform/screen_program.h"
#include "platform/display.h"

namespace {
uint8_t foundClass = 0;
}  // namespace

void InitToolkit() {
    foundClass = DetectAdapterClass();
    StartScreenProgram();
}

uint8_t AdapterClass() { return foundClass; }
