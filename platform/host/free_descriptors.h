// Whether the editors can have every file descriptor they will hold at
// once, known before they open any: a descriptor missing later would cost
// them their terminal, their signals or their state half way through.
#pragma once

// True when enough are free; otherwise says how many are and how many are
// needed in one line on standard error.
bool EnoughFreeDescriptors(const char* program);
