// One of rgbtheme's readers (READER names it, as the build does) over any
// bytes: it either makes a value tree within the readers' limits or throws
// a Refusal that says why; nothing else may come out of it (a crash, an
// uncaught exception, a tree deeper than the limit, a refusal in silence).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "host_programs/rgbtheme/json_reader.h"
#include "host_programs/rgbtheme/plist_reader.h"
#include "host_programs/rgbtheme/theme.h"
#include "host_programs/rgbtheme/toml_reader.h"
#include "host_programs/rgbtheme/yaml_reader.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    (void)fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}

int Depth(const Value& value) {
    int deepest = 0;
    for (const Value& item : value.items) {
        const int depth = Depth(item);
        if (depth > deepest) deepest = depth;
    }
    return deepest + (value.items.empty() ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Value root = READER(text);
        if (Depth(root) > ReaderLimits::DeepestNesting + 1) Fail("a tree deeper than the limit");
    } catch (const Refusal& refusal) {
        if (refusal.message.empty()) Fail("a refusal without its reason");
    }
    return 0;
}
