// RGBKEEP: applies a color register file and keeps it after every mode set.
#include "common/color_file.h"
#include "keeper/keeper_program.h"

namespace {

static_assert(sizeof(ColorRegisterSet) == 48, "the kept colors are 16 triples, nothing between them");

FileResult ReadColors(const Text& name) { return ReadColorFile(name, WorkingColors); }

const KeeperFamily Colors = {
    "VGA color registers keeper. ",
    "Usage : RGBKEEP filename.vga | /U",
    KeptColors,
    ReadColors,
    &WorkingColors.colors[0].red,
};

}  // namespace

int main() { RunKeeper(Colors); }
