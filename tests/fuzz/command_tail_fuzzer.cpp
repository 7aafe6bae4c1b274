// The command-tail splitter over any tail: the parameters are exactly the
// runs of characters above 20h, in order, and nothing else.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "common/command_parameter.h"

namespace {
[[noreturn]] void Fail(const char* what) {
    (void)fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}

bool Separator(char c) { return static_cast<uint8_t>(c) <= 0x20; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Text tail;
    tail.length = static_cast<uint8_t>(size > 255 ? 255 : size);
    for (uint8_t i = 0; i < tail.length; ++i) tail.chars[i] = static_cast<char>(data[i]);

    // The runs, found here by their edges.
    uint8_t runLengths[128];
    int runs = 0;
    for (int i = 0; i < tail.length; ++i) {
        if (Separator(tail.chars[i])) continue;
        if (i == 0 || Separator(tail.chars[i - 1])) runLengths[runs++] = 0;
        ++runLengths[runs - 1];
    }

    Text joined = TextOf("");
    int index = 0;
    for (;; ++index) {
        Text param = TextOf("stale");
        const bool found = CommandParameter(tail, static_cast<uint8_t>(index), param);
        if (!found) {
            if (param.length != 0) Fail("a missing parameter is not empty");
            break;
        }
        if (index >= runs) Fail("more parameters than runs");
        if (param.length != runLengths[index]) Fail("a parameter is not its whole run");
        for (uint8_t i = 0; i < param.length; ++i)
            if (Separator(param.chars[i])) Fail("a parameter holds a separator");
        Append(joined, param);
    }
    if (index != runs) Fail("fewer parameters than runs");
    // Far beyond the last one there is still none.
    Text param;
    if (CommandParameter(tail, 255, param)) Fail("parameter 255 found");

    Text expected = TextOf("");
    for (uint8_t i = 0; i < tail.length; ++i)
        if (!Separator(tail.chars[i])) AppendChar(expected, tail.chars[i]);
    if (!SameText(joined, expected)) Fail("the parameters do not join to the tail without separators");
    return 0;
}
