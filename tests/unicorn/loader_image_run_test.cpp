// The loader images that the converters build, run as real-mode code in
// the Unicorn emulator, with INT 10h served by the simulated adapter.
#include <gtest/gtest.h>
#include <unicorn/unicorn.h>

#include <vector>

#include "platform/host/simulated_adapter.h"
#include "stubgen/loader_images.h"

namespace {

const uint16_t ProgramSegment = 0x1000;
const uint32_t SegmentBase = ProgramSegment * 16u;

struct Interrupt {
    uint32_t number;
    uint16_t cs, ip;  // where the INT instruction was
};

struct ImageRun {
    AdapterState adapter;
    std::vector<VideoRegisters> calls;  // as passed in
    std::vector<Interrupt> interrupts;
    uc_err error;
    uint16_t cs, ip, sp, ds, es, ss;
};

uint16_t ReadRegister(uc_engine* uc, int reg) {
    uint16_t value = 0;
    uc_reg_read(uc, reg, &value);
    return value;
}

void WriteRegister(uc_engine* uc, int reg, uint16_t value) { uc_reg_write(uc, reg, &value); }

void OnInterrupt(uc_engine* uc, uint32_t number, void* data) {
    ImageRun& run = *static_cast<ImageRun*>(data);
    // Unicorn reports the interrupt with IP already past the two-byte INT.
    run.interrupts.push_back({number, ReadRegister(uc, UC_X86_REG_CS),
                              static_cast<uint16_t>(ReadRegister(uc, UC_X86_REG_IP) - 2)});
    if (number != 0x10) {
        uc_emu_stop(uc);
        return;
    }
    VideoRegisters regs = {ReadRegister(uc, UC_X86_REG_AX), ReadRegister(uc, UC_X86_REG_BX),
                           ReadRegister(uc, UC_X86_REG_CX), ReadRegister(uc, UC_X86_REG_DX)};
    run.calls.push_back(regs);
    ServeVideoBios(run.adapter, regs);
    WriteRegister(uc, UC_X86_REG_AX, regs.ax);
    WriteRegister(uc, UC_X86_REG_BX, regs.bx);
    WriteRegister(uc, UC_X86_REG_CX, regs.cx);
    WriteRegister(uc, UC_X86_REG_DX, regs.dx);
}

// Loads the image at 100h of its segment as DOS does: a PSP whose offset 0
// holds INT 20h, CS = DS = ES = SS, and a zero word on top of the stack.
ImageRun RunImage(const uint8_t* image, uint8_t size, const AdapterState& adapter) {
    ImageRun run;
    run.adapter = adapter;
    uc_engine* uc = nullptr;
    EXPECT_EQ(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), UC_ERR_OK);
    uc_mem_map(uc, 0, 1024 * 1024, UC_PROT_ALL);
    const uint8_t int20[2] = {0xCD, 0x20};
    uc_mem_write(uc, SegmentBase, int20, 2);
    uc_mem_write(uc, SegmentBase + 0x100, image, size);
    const uint8_t zero[2] = {0, 0};
    uc_mem_write(uc, SegmentBase + 0xFFFE, zero, 2);
    for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
        WriteRegister(uc, reg, ProgramSegment);
    WriteRegister(uc, UC_X86_REG_SP, 0xFFFE);
    uc_hook hook;
    uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(OnInterrupt), &run, 1, 0);
    // The end address is never reached: the run ends in the interrupt hook.
    run.error = uc_emu_start(uc, 0x100, SegmentBase + 0xF000, 1000000, 10000);
    run.cs = ReadRegister(uc, UC_X86_REG_CS);
    run.ip = ReadRegister(uc, UC_X86_REG_IP);
    run.sp = ReadRegister(uc, UC_X86_REG_SP);
    run.ds = ReadRegister(uc, UC_X86_REG_DS);
    run.es = ReadRegister(uc, UC_X86_REG_ES);
    run.ss = ReadRegister(uc, UC_X86_REG_SS);
    uc_close(uc);
    return run;
}

// The image ended through the PSP's INT 20h, with no interrupt but 10h
// before it and the stack as DOS left it.
void ExpectEndedThroughPsp(const ImageRun& run, size_t videoCalls) {
    EXPECT_EQ(run.error, UC_ERR_OK);
    ASSERT_EQ(run.interrupts.size(), videoCalls + 1);
    for (size_t i = 0; i < videoCalls; ++i) EXPECT_EQ(run.interrupts[i].number, 0x10u) << i;
    const Interrupt& last = run.interrupts.back();
    EXPECT_EQ(last.number, 0x20u);
    EXPECT_EQ(last.cs, ProgramSegment);
    EXPECT_EQ(last.ip, 0);
    EXPECT_EQ(run.sp, 0xFFFE);
    EXPECT_EQ(run.ds, ProgramSegment);
    EXPECT_EQ(run.es, ProgramSegment);
    EXPECT_EQ(run.ss, ProgramSegment);
}

AdapterState PowerOn() {
    AdapterState state;
    PowerOnState(state);
    return state;
}

ColorRegisterSet DistinctColors() {
    ColorRegisterSet set;
    for (uint8_t c = 0; c < 16; ++c)
        set.colors[c] = {static_cast<uint8_t>(c), static_cast<uint8_t>(20 + c), static_cast<uint8_t>(40 + c)};
    return set;
}

ImageRun RunColorImage(const ColorRegisterSet& set, const AdapterState& adapter) {
    uint8_t image[ColorLoaderImageSize];
    const uint8_t size = BuildColorLoaderImage(set, image);
    return RunImage(image, size, adapter);
}

TEST(ColorLoaderImageRun, SetsTheColorRegistersThatThePowerOnPaletteNames) {
    const ColorRegisterSet set = DistinctColors();
    const ImageRun run = RunColorImage(set, PowerOn());
    ExpectEndedThroughPsp(run, 32);
    for (uint8_t c = 0; c < 16; ++c) {
        SCOPED_TRACE(int(c));
        const uint8_t reg = DefaultPaletteTable[c];
        EXPECT_EQ(run.adapter.dac[reg][0], set.colors[c].red);
        EXPECT_EQ(run.adapter.dac[reg][1], set.colors[c].green);
        EXPECT_EQ(run.adapter.dac[reg][2], set.colors[c].blue);
    }
    EXPECT_EQ(run.adapter.dac[0x14][1], 26);  // color 6's green
    // Registers 6 and 8..15 are named by no text color and keep their values.
    const AdapterState before = PowerOn();
    for (uint8_t reg : {6, 8, 15, 0x40})
        for (int beam = 0; beam < 3; ++beam)
            EXPECT_EQ(run.adapter.dac[reg][beam], before.dac[reg][beam]) << int(reg);
}

TEST(ColorLoaderImageRun, CallsReadPaletteThenSetColorFromColor15DownTo0) {
    ColorRegisterSet set = DistinctColors();
    set.colors[2] = {0xC5, 0x40, 0xFF};  // passed as held, whatever the adapter keeps
    const ImageRun run = RunColorImage(set, PowerOn());
    ExpectEndedThroughPsp(run, 32);
    for (int i = 0; i < 16; ++i) {
        const uint8_t c = static_cast<uint8_t>(15 - i);
        SCOPED_TRACE(int(c));
        const VideoRegisters& read = run.calls[2 * i];
        const VideoRegisters& set_ = run.calls[2 * i + 1];
        EXPECT_EQ(read.ax, 0x1007);
        EXPECT_EQ(read.bx & 0xFF, c);
        EXPECT_EQ(set_.ax, 0x1010);
        EXPECT_EQ(set_.bx, DefaultPaletteTable[c]);
        EXPECT_EQ(set_.dx >> 8, set.colors[c].red);
        EXPECT_EQ(set_.cx >> 8, set.colors[c].green);
        EXPECT_EQ(set_.cx & 0xFF, set.colors[c].blue);
    }
}

TEST(ColorLoaderImageRun, TwoColorsOnOneRegisterLeaveTheLowerNumberedTriple) {
    AdapterState adapter = PowerOn();
    adapter.palette[3] = 0x3B;
    adapter.palette[9] = 0x3B;
    const ColorRegisterSet set = DistinctColors();
    const ImageRun run = RunColorImage(set, adapter);
    ExpectEndedThroughPsp(run, 32);
    EXPECT_EQ(run.adapter.dac[0x3B][0], set.colors[3].red);
    EXPECT_EQ(run.adapter.dac[0x3B][1], set.colors[3].green);
    EXPECT_EQ(run.adapter.dac[0x3B][2], set.colors[3].blue);
}

TEST(PaletteLoaderImageRun, SetsAll16PaletteRegistersUnmaskedFrom15DownTo0) {
    PaletteRegisterSet set;
    for (uint8_t c = 0; c < 16; ++c) set.values[c] = static_cast<uint8_t>(0xC0 + 3 * c);
    uint8_t image[PaletteLoaderImageSize];
    const uint8_t size = BuildPaletteLoaderImage(set, image);
    const ImageRun run = RunImage(image, size, PowerOn());
    ExpectEndedThroughPsp(run, 16);
    for (int i = 0; i < 16; ++i) {
        const uint8_t c = static_cast<uint8_t>(15 - i);
        SCOPED_TRACE(int(c));
        EXPECT_EQ(run.calls[i].ax, 0x1000);
        EXPECT_EQ(run.calls[i].bx, set.values[c] << 8 | c);
        EXPECT_EQ(run.adapter.palette[c], set.values[c]);
    }
}

TEST(PaletteLoaderImageRun, ThePowerOnPaletteFromAChangedOne) {
    PaletteRegisterSet set;
    for (uint8_t c = 0; c < 16; ++c) set.values[c] = DefaultPaletteTable[c];
    AdapterState adapter = PowerOn();
    for (uint8_t c = 0; c < 16; ++c) adapter.palette[c] = 0x3F;
    uint8_t image[PaletteLoaderImageSize];
    const ImageRun run = RunImage(image, BuildPaletteLoaderImage(set, image), adapter);
    ExpectEndedThroughPsp(run, 16);
    for (uint8_t c = 0; c < 16; ++c) EXPECT_EQ(run.adapter.palette[c], DefaultPaletteTable[c]) << int(c);
}

}  // namespace
