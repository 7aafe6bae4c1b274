// rgbtheme import without --format over any bytes: the format found from
// the text (linear, no regular expression) and its reader, which either
// give sixteen colors or a Refusal that says why.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "host_programs/rgbtheme/format_detection.h"
#include "host_programs/rgbtheme/palette_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const ThemeFormat& format = DetectedFormat(text);
        if (format.read == nullptr) abort();
        (void)RegistersOf(format.read(text));
    } catch (const Refusal& refusal) {
        if (refusal.message.empty()) {
            (void)fprintf(stderr, "invariant broken: a refusal without its reason\n");
            abort();
        }
    }
    return 0;
}
