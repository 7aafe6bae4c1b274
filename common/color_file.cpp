#include "common/color_file.h"

// The file holds the triples in color order, red, green, blue each: the
// set's own bytes, which the shared reader and writer walk as they are.
static_assert(sizeof(ColorRegisterSet) == ColorFileSize - 1, "a set is its file's 48 bytes");

FileResult ReadColorFile(const Text& name, ColorRegisterSet& set) {
    // Bytes that were never read keep the set's own values.
    return ReadRegisterFile(name, ColorFileHeader, reinterpret_cast<uint8_t*>(&set), ColorFileSize - 1);
}

FileResult WriteColorFile(const Text& name, const ColorRegisterSet& set) {
    return WriteRegisterFile(name, ColorFileHeader, reinterpret_cast<const uint8_t*>(&set), ColorFileSize - 1);
}
