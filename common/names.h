// Names the programs show: the sixteen text colors and the adapter classes.
#pragma once
#include <stdint.h>

#include "base/text.h"

// "Black" .. "Light white"; the empty text for any other value.
Text ColorName(uint8_t color);
// The name of an adapter class (base/adapter_classes.h); "Unknown" beyond PGC.
Text AdapterClassName(uint8_t adapterClass);
