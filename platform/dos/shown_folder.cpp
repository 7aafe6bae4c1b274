#include "platform/directory.h"

Text ShownFolder(const Text& folder, uint8_t) { return folder; }
