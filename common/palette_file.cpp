#include "common/palette_file.h"

FileResult ReadPaletteFile(const Text& name, PaletteRegisterSet& set) {
    return ReadRegisterFile(name, PaletteFileHeader, set.values, 16);
}

FileResult WritePaletteFile(const Text& name, const PaletteRegisterSet& set) {
    return WriteRegisterFile(name, PaletteFileHeader, set.values, 16);
}
