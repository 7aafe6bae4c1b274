#include "common/names.h"

#include "base/adapter_classes.h"

namespace {
const char* const ColorNames[16] = {
    "Black", "Blue",       "Green",       "Cyan",       "Red",       "Magenta",       "Brown",  "White",
    "Gray",  "Light blue", "Light green", "Light cyan", "Light red", "Light magenta", "Yellow", "Light white",
};

const char* const AdapterNames[AdapterClassCount] = {"Hercules", "CGA", "MCGA", "EGA", "VGA", "PGC"};
}  // namespace

Text ColorName(uint8_t color) { return TextOf(color < 16 ? ColorNames[color] : ""); }

Text AdapterClassName(uint8_t adapterClass) {
    return TextOf(adapterClass < AdapterClassCount ? AdapterNames[adapterClass] : "Unknown");
}
