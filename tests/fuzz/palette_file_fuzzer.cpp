// The palette register file reader over any file content, and the writer
// over what it read.
#include <stddef.h>
#include <stdint.h>

#include "common/palette_file.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Text input = ScratchFile("in.ega");
    static const Text output = ScratchFile("out.ega");
    PutFile(input, data, size);
    PaletteRegisterSet set;
    for (int i = 0; i < 16; ++i) set.values[i] = static_cast<uint8_t>(0xD0 + i);
    const PaletteRegisterSet before = set;
    const FileResult result = ReadPaletteFile(input, set);
    CheckRead(data, size, PaletteFileHeader, before.values, set.values, 16, result);
    if (result.error == 0 && !result.badHeader)
        CheckRoundTrip(data, output, 16, WritePaletteFile(output, set));
    return 0;
}
