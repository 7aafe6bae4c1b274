// RUNX RESULT PROGRAM [PARAMETERS]: runs PROGRAM (a full name with its
// extension) through DOS EXEC with the parameters as its command tail and
// writes "CODE TYPE" CR LF to RESULT: the child's exit code and how it
// ended (0 normally, 1 Ctrl-Break, 2 critical error, 3 resident), both as
// DOS function 4Dh reports them, or "EXEC ERROR n" when it could not start.
// The child inherits standard output, so the shell's redirection of RUNX
// catches what the child writes.
#include "platform/dos/interrupt.h"
#include "platform/dos_files.h"
#include "tests/dosbox/tool_support.h"

extern "C" uint16_t runx_saved_sp;
uint16_t runx_saved_sp = 0;

namespace {

struct ExecBlock {
    uint16_t environment;
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};

struct ChildTail {
    uint8_t length;
    char chars[127];
};

uint16_t Near(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// EXEC leaves only CS:IP as they were, so the stack comes back through CS.
bool Exec(const char* name, ExecBlock& block, uint16_t& error) {
    uint16_t ax = 0x4B00;
    uint8_t carry;
    asm volatile(
        "pushl %%ebp\n\t"
        "movw %%sp, %%cs:runx_saved_sp\n\t"
        "int $0x21\n\t"
        "movw %%cs, %%bp\n\t"
        "movw %%bp, %%ss\n\t"
        "movw %%cs:runx_saved_sp, %%sp\n\t"
        "movzwl %%sp, %%esp\n\t"
        "movw %%bp, %%ds\n\t"
        "movw %%bp, %%es\n\t"
        "popl %%ebp\n\t"
        "setc %b1"
        : "+a"(ax), "=c"(carry)
        : "d"(Near(name)), "b"(Near(&block))
        : "esi", "edi", "memory", "cc");
    error = ax;
    return carry == 0;
}

}  // namespace

int main() {
    Text tail, result, program, parameters;
    ReadTail(tail);
    if (!TailWord(tail, 0, result) || !TailWord(tail, 1, program)) return 1;
    TailAfterWord(tail, 1, parameters);

    // Give back all memory beyond this segment, so the child has room.
    Registers shrink = RegistersWithAx(0x4A00);
    shrink.bx = 0x1000;
    Interrupt<0x21>(shrink);

    AsciizName name;
    ToAsciiz(program, name);

    ChildTail child;
    child.length = parameters.length < 126 ? parameters.length : 126;
    for (uint8_t i = 0; i < child.length; ++i) child.chars[i] = parameters.chars[i];
    child.chars[child.length] = '\r';

    uint16_t segment = CodeSegment();
    ExecBlock block = {0, Near(&child), segment, 0x5C, segment, 0x6C, segment};
    uint16_t error;
    Text line;
    line.length = 0;
    if (Exec(name.chars, block, error)) {
        Registers r = RegistersWithAx(0x4D00);
        Interrupt<0x21>(r);
        AppendDecimal(line, r.ax & 0xFF);
        AppendChar(line, ' ');
        AppendDecimal(line, r.ax >> 8);
    } else {
        Append(line, "EXEC ERROR ");
        AppendDecimal(line, error);
    }
    Append(line, "\r\n");
    return WriteWholeFile(result, line.chars, line.length);
}
