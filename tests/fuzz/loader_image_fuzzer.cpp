// The loader images over any register set and any palette: built from the
// fuzz input, run as a .COM program in the Unicorn emulator with INT 10h
// served by the simulated adapter. Each image must end through the PSP's
// INT 20h, raise no other interrupt, and leave exactly its set behind:
// every palette register for a palette image; for a color image, in each
// color register the triple of the lowest-numbered text color naming it
// (the image counts down from 15), and every other register as it was.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "stubgen/loader_images.h"
#include "tests/support/loader_image_runner.h"

namespace {
[[noreturn]] void Fail(const char* what) {
    (void)fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}

// Far more than the 16 passes of an image's loop take.
const size_t InstructionLimit = 20000;

ImageRun Execute(const uint8_t* image, uint8_t size, const AdapterState& adapter) {
    ImageRun run = RunLoaderImage(image, size, adapter, InstructionLimit);
    if (run.error != UC_ERR_OK) Fail("the emulator stopped the image");
    if (!EndedThroughPsp(run)) Fail("the image did not end through INT 20h at PSP:0000 after INT 10h alone");
    return run;
}
}  // namespace

// Input: a byte choosing the image (even: color, odd: palette), 16 palette
// register values for the adapter, then the set's bytes (48 or 16).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + 16 + 48) return 0;
    const bool colorImage = (data[0] & 1) == 0;
    AdapterState before;
    PowerOnState(before);
    for (int i = 0; i < 16; ++i) before.palette[i] = data[1 + i] & 0x3F;
    const uint8_t* values = data + 17;
    uint8_t image[ColorLoaderImageSize];
    if (colorImage) {
        ColorRegisterSet set;
        for (int i = 0; i < 16; ++i) set.colors[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        const ImageRun imageRun = Execute(image, BuildColorLoaderImage(set, image), before);
        if (memcmp(imageRun.adapter.palette, before.palette, 16) != 0) Fail("a color image changed a palette register");
        for (int v = 0; v < 256; ++v) {
            int owner = -1;
            for (int i = 0; i < 16 && owner < 0; ++i)
                if (before.palette[i] == v) owner = i;
            for (int beam = 0; beam < 3; ++beam) {
                const uint8_t expected = owner < 0 ? before.dac[v][beam] : values[3 * owner + beam] & 0x3F;
                if (imageRun.adapter.dac[v][beam] != expected) Fail("a color register does not hold its triple");
            }
        }
    } else {
        PaletteRegisterSet set;
        for (int i = 0; i < 16; ++i) set.values[i] = values[i];
        const ImageRun imageRun = Execute(image, BuildPaletteLoaderImage(set, image), before);
        if (memcmp(imageRun.adapter.dac, before.dac, sizeof before.dac) != 0) Fail("a palette image changed a color register");
        if (memcmp(imageRun.adapter.palette, values, 16) != 0) Fail("a palette register does not hold its value");
    }
    return 0;
}
