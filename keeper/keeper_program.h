// The one program behind RGBKEEP and PALKEEP: apply a register file as the
// loaders do, then keep it, in a resident copy of its own or in the copy
// already resident; /U removes that copy.
#pragma once
#include <stdint.h>

#include "base/text.h"
#include "common/register_file.h"
#include "platform/resident_keeper.h"

struct KeeperFamily {
    const char* banner;   // the banner's own text, with its blank
    const char* usage;    // the usage line
    KeptSet set;
    // Reads the file into the working set, which bytes holds.
    FileResult (*read)(const Text& name);
    const uint8_t* bytes;
};

[[noreturn]] void RunKeeper(const KeeperFamily& family);
