// One of rgbtheme's readers (READER names it, as the build does) over any
// bytes: it either makes a value tree within the readers' limits or throws
// a Refusal that says why; nothing else may come out of it (a crash, an
// uncaught exception, a tree deeper than the limit, a refusal in silence).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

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

// The deepest nesting of containers in the tree, walked without recursion.
int Depth(const Value& root) {
    std::vector<std::pair<const Value*, int>> pending{{&root, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (value->items.empty()) continue;
        if (depth + 1 > deepest) deepest = depth + 1;
        for (const Value& item : value->items) pending.emplace_back(&item, depth + 1);
    }
    return deepest;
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
