#include "platform/frame.h"

void PresentFrame() {}
