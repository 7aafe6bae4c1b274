// The start of each DOS image, run in the Unicorn emulator as DOS starts a
// .COM program: the processor test, answered as an 8086, an 80286 and an
// 80386 would, and the memory block it asks DOS to keep.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unicorn/unicorn.h>

#include <string>
#include <vector>

namespace {
const uint32_t Segment = 0x1000;
const uint32_t Base = Segment * 16;
// What the pushed flags of a pushf hold in bits 12..15 on the older parts:
// all set on an 8086, all clear on an 80286 in real mode.
enum class Processor { I8086, I80286, I80386 };

struct Start {
    std::vector<std::string> calls;  // "21/09" ...
    std::string printed;
    int exitCode = -1;
    uint16_t keptParagraphs = 0;  // BX of the resize
    std::vector<uint32_t> writesOutsideStack;
    bool resizeFails = false;
    Processor processor = Processor::I80386;
};

uint16_t Read16(uc_engine* uc, int reg) {
    uint16_t value = 0;
    uc_reg_read(uc, reg, &value);
    return value;
}

void OnCode(uc_engine* uc, uint64_t address, uint32_t, void* data) {
    Start& start = *static_cast<Start*>(data);
    uint8_t opcode = 0;
    uc_mem_read(uc, address, &opcode, 1);
    if (opcode != 0x9C || start.processor == Processor::I80386) return;
    uint32_t flags = 0;
    uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
    flags = start.processor == Processor::I8086 ? (flags | 0xF000) : (flags & ~0xF000u);
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
}

void OnWrite(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* data) {
    // The flags the test pushes sit just below the top of the segment.
    if (address < Base + 0xFFF0)
        static_cast<Start*>(data)->writesOutsideStack.push_back(static_cast<uint32_t>(address - Base));
}

void OnInterrupt(uc_engine* uc, uint32_t number, void* data) {
    Start& start = *static_cast<Start*>(data);
    const uint16_t ax = Read16(uc, UC_X86_REG_AX);
    char call[16];
    snprintf(call, sizeof call, "%02X/%02X", number, ax >> 8);
    start.calls.push_back(call);
    if (number == 0x21 && (ax >> 8) == 0x09) {
        for (uint16_t at = Read16(uc, UC_X86_REG_DX);; ++at) {
            char c = 0;
            uc_mem_read(uc, Base + at, &c, 1);
            if (c == '$' || start.printed.size() > 200) break;
            start.printed += c;
        }
        return;
    }
    if (number == 0x21 && (ax >> 8) == 0x4A) {
        start.keptParagraphs = Read16(uc, UC_X86_REG_BX);
        if (!start.resizeFails) {
            uc_emu_stop(uc);  // past the test: enough seen
            return;
        }
        uint32_t flags = 0;
        uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
        flags |= 1;
        uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
        const uint16_t error = 8, available = 0x100;
        uc_reg_write(uc, UC_X86_REG_AX, &error);
        uc_reg_write(uc, UC_X86_REG_BX, &available);
        return;
    }
    if (number == 0x21 && (ax >> 8) == 0x4C) start.exitCode = ax & 0xFF;
    uc_emu_stop(uc);
}

std::vector<uint8_t> ImageOf(const std::string& name) {
    const char* folder = getenv("TEXTPAL_DOS_BIN");
    const std::string path = std::string(folder != nullptr ? folder : TEXTPAL_DOS_IMAGES) + "/" + name;
    std::vector<uint8_t> image;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return image;
    for (int c; (c = fgetc(file)) != EOF;) image.push_back(static_cast<uint8_t>(c));
    fclose(file);
    return image;
}

Start StartImage(const std::vector<uint8_t>& image, Processor processor, bool resizeFails) {
    Start start;
    start.processor = processor;
    start.resizeFails = resizeFails;
    uc_engine* uc = nullptr;
    EXPECT_EQ(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), UC_ERR_OK);
    uc_mem_map(uc, Base, 0x10000, UC_PROT_ALL);
    const uint8_t int20[2] = {0xCD, 0x20};
    uc_mem_write(uc, Base, int20, 2);
    uc_mem_write(uc, Base + 0x100, image.data(), image.size());
    const uint16_t segment = Segment, sp = 0xFFFE;
    for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) uc_reg_write(uc, reg, &segment);
    uc_reg_write(uc, UC_X86_REG_SP, &sp);
    uc_hook code, write, interrupt;
    uc_hook_add(uc, &code, UC_HOOK_CODE, reinterpret_cast<void*>(OnCode), &start, 1, 0);
    uc_hook_add(uc, &write, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(OnWrite), &start, 1, 0);
    uc_hook_add(uc, &interrupt, UC_HOOK_INTR, reinterpret_cast<void*>(OnInterrupt), &start, 1, 0);
    EXPECT_EQ(uc_emu_start(uc, 0x100, Base + 0xFFFF, 0, 10000), UC_ERR_OK);
    uc_close(uc);
    return start;
}

const char* const Images[] = {"RGBEDIT.COM", "PALEDIT.COM", "RGBSTUB.COM", "PALSTUB.COM",
                              "RGBSET.COM",  "PALSET.COM",  "RGBKEEP.COM", "PALKEEP.COM"};

TEST(ImageStart, AnOlderProcessorGetsOneLineAndExitCodeOneWithNothingTouched) {
    for (const char* name : Images) {
        const std::vector<uint8_t> image = ImageOf(name);
        ASSERT_FALSE(image.empty()) << name << ": build the DOS images first (scripts/build dos)";
        for (Processor processor : {Processor::I8086, Processor::I80286}) {
            const Start start = StartImage(image, processor, false);
            EXPECT_EQ(start.calls, (std::vector<std::string>{"21/09", "21/4C"})) << name;
            EXPECT_EQ(start.printed, "This program needs an 80386 or later.\r\n") << name;
            EXPECT_EQ(start.exitCode, 1) << name;
            EXPECT_TRUE(start.writesOutsideStack.empty()) << name;
        }
    }
}

TEST(ImageStart, An80386GoesOnToKeepOnlyWhatTheImageNeeds) {
    for (const char* name : Images) {
        const std::vector<uint8_t> image = ImageOf(name);
        ASSERT_FALSE(image.empty()) << name << ": build the DOS images first (scripts/build dos)";
        const Start start = StartImage(image, Processor::I80386, false);
        EXPECT_EQ(start.calls, std::vector<std::string>{"21/4A"}) << name << ": the resize comes first";
        EXPECT_TRUE(start.printed.empty()) << name;
        EXPECT_TRUE(start.writesOutsideStack.empty()) << name;
        // PSP and image, then data and stack: more than the file, far less than 64 KiB.
        EXPECT_GT(start.keptParagraphs * 16u, 0x100 + image.size()) << name;
        EXPECT_LT(start.keptParagraphs * 16u, 0xC000u) << name;
    }
}

TEST(ImageStart, ABlockTooSmallEndsTheProgramBeforeAnythingIsWritten) {
    for (const char* name : Images) {
        const std::vector<uint8_t> image = ImageOf(name);
        ASSERT_FALSE(image.empty()) << name;
        const Start start = StartImage(image, Processor::I80386, true);
        EXPECT_EQ(start.calls, (std::vector<std::string>{"21/4A", "21/09", "21/4C"})) << name;
        EXPECT_EQ(start.printed, "Not enough memory.\r\n") << name;
        EXPECT_EQ(start.exitCode, 1) << name;
        EXPECT_TRUE(start.writesOutsideStack.empty()) << name;
    }
}
}  // namespace
