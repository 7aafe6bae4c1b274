// The program both editors are: start-up, the key loop, the ending. The
// process entry of each editor calls it; tests call it in-process.
#pragma once
#include <stdint.h>

#include "base/text.h"
#include "common/beam.h"

int RunEditor();

// What the key loop holds and passes to what it draws.
struct EditorState {
    uint8_t color;
    Beam beam;
    Text fileName;  // the register file in hand; "--------" stands for none
};
// The running editor's, for tests that watch a run in-process.
const EditorState& RunningEditor();
