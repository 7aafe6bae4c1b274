#include "tests/support/loader_image_runner.h"

namespace {

const uint32_t SegmentBase = ImageSegment * 16u;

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

}  // namespace

// A fresh engine for every image: a reused one may run code it translated
// for the image before.
ImageRun RunLoaderImage(const uint8_t* image, uint8_t size, const AdapterState& adapter,
                        size_t instructionLimit) {
    ImageRun run = {};
    run.adapter = adapter;
    uc_engine* uc = nullptr;
    run.error = uc_open(UC_ARCH_X86, UC_MODE_16, &uc);
    if (run.error != UC_ERR_OK) return run;
    uc_mem_map(uc, SegmentBase, 0x10000, UC_PROT_ALL);
    const uint8_t int20[2] = {0xCD, 0x20};
    uc_mem_write(uc, SegmentBase, int20, 2);
    uc_mem_write(uc, SegmentBase + 0x100, image, size);
    const uint8_t zero[2] = {0, 0};
    uc_mem_write(uc, SegmentBase + 0xFFFE, zero, 2);
    for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
        WriteRegister(uc, reg, ImageSegment);
    WriteRegister(uc, UC_X86_REG_SP, 0xFFFE);
    uc_hook hook;
    uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(OnInterrupt), &run, 1, 0);
    // The end address is never reached: the run ends in the interrupt hook.
    run.error = uc_emu_start(uc, 0x100, SegmentBase + 0xF000, 0, instructionLimit);
    run.cs = ReadRegister(uc, UC_X86_REG_CS);
    run.ip = ReadRegister(uc, UC_X86_REG_IP);
    run.sp = ReadRegister(uc, UC_X86_REG_SP);
    run.ds = ReadRegister(uc, UC_X86_REG_DS);
    run.es = ReadRegister(uc, UC_X86_REG_ES);
    run.ss = ReadRegister(uc, UC_X86_REG_SS);
    uc_close(uc);
    return run;
}

bool EndedThroughPsp(const ImageRun& run) {
    if (run.interrupts.empty()) return false;
    for (size_t i = 0; i + 1 < run.interrupts.size(); ++i)
        if (run.interrupts[i].number != 0x10) return false;
    const ImageInterrupt& last = run.interrupts.back();
    return last.number == 0x20 && last.cs == ImageSegment && last.ip == 0;
}
