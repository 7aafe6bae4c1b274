#include "platform/directory.h"

Text ShownName(const Text& name, const Text&, const Text&, uint8_t) { return name; }
