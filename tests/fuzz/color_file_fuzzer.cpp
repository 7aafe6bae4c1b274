// The color register file reader over any file content, and the writer
// over what it read.
#include <stddef.h>
#include <stdint.h>

#include "common/color_file.h"
#include "tests/fuzz/fuzz_files.h"

namespace {
void Flatten(const ColorRegisterSet& set, uint8_t* bytes) {
    for (int i = 0; i < 16; ++i) {
        bytes[3 * i] = set.colors[i].red;
        bytes[3 * i + 1] = set.colors[i].green;
        bytes[3 * i + 2] = set.colors[i].blue;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Text input = ScratchFile("in.vga");
    static const Text output = ScratchFile("out.vga");
    PutFile(input, data, size);
    // A set unlike any file, so that a byte stored without being read shows.
    ColorRegisterSet set;
    for (int i = 0; i < 16; ++i)
        set.colors[i] = {static_cast<uint8_t>(0xA0 + i), static_cast<uint8_t>(0xB0 + i),
                         static_cast<uint8_t>(0xC0 + i)};
    uint8_t before[48], after[48];
    Flatten(set, before);
    const FileResult result = ReadColorFile(input, set);
    Flatten(set, after);
    CheckRead(data, size, ColorFileHeader, before, after, 48, result);
    if (result.error == 0 && !result.badHeader)
        CheckRoundTrip(data, output, 48, WriteColorFile(output, set));
    return 0;
}
