#include "tests/dosbox/tool_support.h"

#include "platform/dos/interrupt.h"
#include "platform/dos_files.h"

extern "C" uint16_t tool_saved_sp;
uint16_t tool_saved_sp = 0;

namespace {

// Finds word `index`: its first character and the one after it.
bool FindWord(const Text& tail, uint8_t index, uint8_t& begin, uint8_t& end) {
    uint8_t i = 0;
    for (;;) {
        while (i < tail.length && static_cast<uint8_t>(tail.chars[i]) <= ' ') ++i;
        if (i == tail.length) return false;
        begin = i;
        while (i < tail.length && static_cast<uint8_t>(tail.chars[i]) > ' ') ++i;
        end = i;
        if (index-- == 0) return true;
    }
}

uint16_t Near(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// The EXEC parameter block, as the words DOS reads: environment, command
// tail, first and second FCB (offset, segment each).
typedef uint16_t ExecBlock[7];

struct ChildTail {
    uint8_t length;
    char chars[127];
};

// EXEC leaves only CS:IP as they were, so the stack comes back through CS.
bool Exec(const char* name, ExecBlock& block, uint16_t& error) {
    uint16_t ax = 0x4B00;
    uint8_t carry;
    asm volatile(
        "pushl %%ebp\n\t"
        "movw %%sp, %%cs:tool_saved_sp\n\t"
        "int $0x21\n\t"
        "movw %%cs, %%bp\n\t"
        "movw %%bp, %%ss\n\t"
        "movw %%cs:tool_saved_sp, %%sp\n\t"
        "movzwl %%sp, %%esp\n\t"
        "movw %%bp, %%ds\n\t"
        "movw %%bp, %%es\n\t"
        "popl %%ebp\n\t"
        "setc %b1"
        : "+a"(ax), "=c"(carry)
        : "d"(Near(name)), "b"(Near(block))
        : "esi", "edi", "memory", "cc");
    error = ax;
    return carry == 0;
}

}  // namespace

void GetVector(uint8_t vector, uint16_t kept[2]) {
    uint16_t offset, segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w1\n\tpopw %%es"
                 : "=b"(offset), "=r"(segment) : "a"(0x3500 | vector) : "memory", "cc");
    kept[0] = offset;
    kept[1] = segment;
}

void SetVector(uint8_t vector, uint16_t offset, uint16_t segment) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :: "a"(0x2500 | vector), "r"(segment), "d"(offset) : "memory", "cc");
}

bool RunProgram(const Text& program, const Text& parameters, uint16_t& error) {
    AsciizName name;
    ToAsciiz(program, name);
    ChildTail child;
    child.length = parameters.length < 126 ? parameters.length : 126;
    for (uint8_t i = 0; i < child.length; ++i) child.chars[i] = parameters.chars[i];
    child.chars[child.length] = '\r';
    const uint16_t segment = CodeSegment();
    ExecBlock block = {0, Near(&child), segment, 0x5C, segment, 0x6C, segment};
    return Exec(name.chars, block, error);
}

void TakeAdapterSnapshot(AdapterSnapshot& snapshot) {
    for (uint8_t reg = 0; reg < 16; ++reg) {
        Registers r = RegistersWithAx(0x1007);
        r.bx = reg;
        Interrupt<0x10>(r);
        snapshot.palette[reg] = static_cast<uint8_t>(r.bx >> 8);
    }
    for (uint16_t reg = 0; reg < 256; ++reg) {
        Registers r = RegistersWithAx(0x1015);
        r.bx = reg;
        Interrupt<0x10>(r);
        snapshot.colors[reg][0] = static_cast<uint8_t>(r.dx >> 8);
        snapshot.colors[reg][1] = static_cast<uint8_t>(r.cx >> 8);
        snapshot.colors[reg][2] = static_cast<uint8_t>(r.cx);
    }
    // Text mode 7 (the monochrome adapter) keeps its text at B000h. Found
    // here, not through the platform's screen, so that a wrong choice there shows.
    const uint16_t text = PeekFarByte(0x0040, 0x0049) == 7 ? 0xB000 : 0xB800;
    for (uint16_t i = 0; i < static_cast<uint16_t>(sizeof snapshot.screen); ++i)
        snapshot.screen[i] = PeekFarByte(text, i);
}

void ReadTail(Text& tail) {
    uint8_t length = PeekFarByte(CodeSegment(), 0x80);
    tail.length = length > 127 ? 127 : length;
    for (uint8_t i = 0; i < tail.length; ++i)
        tail.chars[i] = static_cast<char>(PeekFarByte(CodeSegment(), static_cast<uint16_t>(0x81 + i)));
}

void ToAsciiz(const Text& text, AsciizName& name) {
    for (uint8_t i = 0; i < text.length; ++i) name.chars[i] = text.chars[i];
    name.chars[text.length] = '\0';
}

bool TailWord(const Text& tail, uint8_t index, Text& word) {
    word.length = 0;
    uint8_t begin, end;
    if (!FindWord(tail, index, begin, end)) return false;
    for (uint8_t i = begin; i < end; ++i) AppendChar(word, tail.chars[i]);
    return true;
}

void TailAfterWord(const Text& tail, uint8_t index, Text& rest) {
    rest.length = 0;
    uint8_t begin, end;
    if (!FindWord(tail, index, begin, end)) return;
    for (uint8_t i = end; i < tail.length; ++i) AppendChar(rest, tail.chars[i]);
}

void AppendDecimal(Text& text, uint16_t value) {
    char digits[5];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0);
    while (count != 0) AppendChar(text, digits[--count]);
}

uint8_t WriteWholeFile(const Text& name, const void* bytes, uint16_t count) {
    FileHandle handle;
    uint8_t error = DosCreate(name, handle);
    if (error != 0) return error;
    uint16_t done;
    error = DosWrite(handle, bytes, count, done);
    uint8_t closed = DosClose(handle);
    if (error == 0 && done != count) error = 101;
    return error != 0 ? error : closed;
}
