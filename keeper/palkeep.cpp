// PALKEEP: applies a palette register file and keeps it after every mode set.
#include "common/palette_file.h"
#include "keeper/keeper_program.h"

namespace {

FileResult ReadPalette(const Text& name) { return ReadPaletteFile(name, WorkingPalette); }

const KeeperFamily Palette = {
    "EGA palette registers keeper. ",
    "Usage : PALKEEP filename.ega | /U",
    KeptPalette,
    ReadPalette,
    WorkingPalette.values,
};

}  // namespace

int main() { RunKeeper(Palette); }
