#include "toolkit/toolkit_start.h"

#include "platform/critical_error_handler.h"
#include "platform/display.h"

namespace {
uint8_t foundClass = 0;
}  // namespace

// The handler first: an editor that cannot run stops before it reads the
// adapter.
void InitToolkit() {
    InstallCriticalErrorHandler();
    foundClass = DetectAdapterClass();
}

uint8_t AdapterClass() { return foundClass; }
