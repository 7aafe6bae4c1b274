#include "common/color_file.h"

// The file holds the triples in color order, red, green, blue each: the
// set's own order, gathered into bytes so the shared reader can walk them.
static void SetToBytes(const ColorRegisterSet& set, uint8_t bytes[48]) {
    for (uint8_t color = 0; color < 16; ++color) {
        bytes[3 * color] = set.colors[color].red;
        bytes[3 * color + 1] = set.colors[color].green;
        bytes[3 * color + 2] = set.colors[color].blue;
    }
}

FileResult ReadColorFile(const Text& name, ColorRegisterSet& set) {
    // Bytes that were never read keep the set's own values.
    uint8_t bytes[48];
    SetToBytes(set, bytes);
    const FileResult result = ReadRegisterFile(name, ColorFileHeader, bytes, 48);
    for (uint8_t color = 0; color < 16; ++color) {
        set.colors[color].red = bytes[3 * color];
        set.colors[color].green = bytes[3 * color + 1];
        set.colors[color].blue = bytes[3 * color + 2];
    }
    return result;
}

FileResult WriteColorFile(const Text& name, const ColorRegisterSet& set) {
    uint8_t bytes[48];
    SetToBytes(set, bytes);
    return WriteRegisterFile(name, ColorFileHeader, bytes, 48);
}
