#include "editor/frame_sets.h"

const FrameSet FrameSets[3] = {
    {{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3}},  // mixed: the color map
    {{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA}},  // double: the selected box, the panels
    {{0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xB3}},  // single: the other boxes
};

void UseFrameSet(FrameSetIndex set) { CurrentFrameSet = FrameSets[set]; }
