// The loader images over any register set and any palette: built from the
// fuzz input, run as a .COM program in the Unicorn emulator with INT 10h
// served by the simulated adapter. Each image must end through the PSP's
// INT 20h, raise no other interrupt, and leave exactly its set behind:
// every palette register for a palette image; for a color image, in each
// color register the triple of the lowest-numbered text color naming it
// (the image counts down from 15), and every other register as it was.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unicorn/unicorn.h>

#include "platform/host/simulated_adapter.h"
#include "stubgen/loader_images.h"

namespace {
[[noreturn]] void Fail(const char* what) {
    (void)fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}

const uint16_t ProgramSegment = 0x1000;
const uint32_t SegmentBase = ProgramSegment * 16u;
// Far more than the 16 passes of an image's loop take.
const size_t InstructionLimit = 20000;

struct Run {
    AdapterState adapter;
    bool ended;
    bool otherInterrupt;
};

uint16_t Get(uc_engine* uc, int reg) {
    uint16_t value = 0;
    uc_reg_read(uc, reg, &value);
    return value;
}

void Put(uc_engine* uc, int reg, uint16_t value) { uc_reg_write(uc, reg, &value); }

void OnInterrupt(uc_engine* uc, uint32_t number, void* data) {
    Run& run = *static_cast<Run*>(data);
    if (number == 0x20 && Get(uc, UC_X86_REG_CS) == ProgramSegment && Get(uc, UC_X86_REG_IP) == 2) {
        run.ended = true;
        uc_emu_stop(uc);
        return;
    }
    if (number != 0x10) {
        run.otherInterrupt = true;
        uc_emu_stop(uc);
        return;
    }
    VideoRegisters regs = {Get(uc, UC_X86_REG_AX), Get(uc, UC_X86_REG_BX), Get(uc, UC_X86_REG_CX),
                           Get(uc, UC_X86_REG_DX)};
    ServeVideoBios(run.adapter, regs);
    Put(uc, UC_X86_REG_AX, regs.ax);
    Put(uc, UC_X86_REG_BX, regs.bx);
    Put(uc, UC_X86_REG_CX, regs.cx);
    Put(uc, UC_X86_REG_DX, regs.dx);
}

// A fresh engine for every image: a reused one may run code it translated
// for the image before.
void Execute(const uint8_t* image, uint8_t size, Run& run) {
    uc_engine* uc = nullptr;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) Fail("no emulator");
    if (uc_mem_map(uc, SegmentBase, 0x10000, UC_PROT_ALL) != UC_ERR_OK) Fail("no emulator memory");
    uc_hook hook;
    if (uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(OnInterrupt), &run, 1, 0) != UC_ERR_OK)
        Fail("no interrupt hook");
    const uint8_t int20[2] = {0xCD, 0x20};  // at PSP:0000
    if (uc_mem_write(uc, SegmentBase, int20, 2) != UC_ERR_OK ||
        uc_mem_write(uc, SegmentBase + 0x100, image, size) != UC_ERR_OK)
        Fail("cannot load the image");
    static const int Segments[] = {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS};
    for (int reg : Segments) Put(uc, reg, ProgramSegment);
    Put(uc, UC_X86_REG_SP, 0xFFFE);
    run.ended = run.otherInterrupt = false;
    // The end address is never reached: the run ends in the interrupt hook.
    uc_emu_start(uc, 0x100, SegmentBase + 0xF000, 0, InstructionLimit);
    uc_close(uc);
    if (run.otherInterrupt) Fail("the image raised an interrupt other than 10h");
    if (!run.ended) Fail("the image did not end through INT 20h at PSP:0000");
}

Run imageRun;
}  // namespace

// Input: a byte choosing the image (even: color, odd: palette), 16 palette
// register values for the adapter, then the set's bytes (48 or 16).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + 16 + 48) return 0;
    const bool colorImage = (data[0] & 1) == 0;
    PowerOnState(imageRun.adapter);
    for (int i = 0; i < 16; ++i) imageRun.adapter.palette[i] = data[1 + i] & 0x3F;
    const AdapterState before = imageRun.adapter;
    const uint8_t* values = data + 17;
    uint8_t image[ColorLoaderImageSize];
    if (colorImage) {
        ColorRegisterSet set;
        for (int i = 0; i < 16; ++i) set.colors[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        Execute(image, BuildColorLoaderImage(set, image), imageRun);
        if (memcmp(imageRun.adapter.palette, before.palette, 16) != 0) Fail("a color image changed a palette register");
        for (int v = 0; v < 256; ++v) {
            int owner = -1;
            for (int i = 0; i < 16 && owner < 0; ++i)
                if (before.palette[i] == v) owner = i;
            for (int beam = 0; beam < 3; ++beam) {
                const uint8_t expected = owner < 0 ? before.dac[v][beam] : values[3 * owner + beam] & 0x3F;
                if (imageRun.adapter.dac[v][beam] != expected) Fail("a color register does not hold its triple");
            }
        }
    } else {
        PaletteRegisterSet set;
        for (int i = 0; i < 16; ++i) set.values[i] = values[i];
        Execute(image, BuildPaletteLoaderImage(set, image), imageRun);
        if (memcmp(imageRun.adapter.dac, before.dac, sizeof before.dac) != 0) Fail("a palette image changed a color register");
        if (memcmp(imageRun.adapter.palette, values, 16) != 0) Fail("a palette register does not hold its value");
    }
    return 0;
}
