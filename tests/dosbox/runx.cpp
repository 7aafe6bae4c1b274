// RUNX [/Bn] [/Hvv] RESULT PROGRAM [PARAMETERS]: runs PROGRAM (a full name with its
// extension) through DOS EXEC with the parameters as its command tail and
// writes "CODE TYPE" CR LF to RESULT: the child's exit code and how it
// ended (0 normally, 1 Ctrl-Break, 2 critical error, 3 resident), both as
// DOS function 4Dh reports them, or "EXEC ERROR n" when it could not start.
// The child inherits standard output, so the shell's redirection of RUNX
// catches what the child writes.
// /Bn raises INT 23h in the child as DOS does when it notices Ctrl-Break at
// the start of a request: at the child's n-th write request (function 40h),
// before DOS carries it out.
// /Hvv hooks interrupt vv (hexadecimal) for the child's run with a handler
// that only passes every call on, as a program loaded later would: the
// child finds the vector leading elsewhere first.
#include "platform/dos/interrupt.h"
#include "tests/dosbox/tool_support.h"

asm(R"(
    .section .text.runx_break_hook, "ax"
    .globl runx_break_hook
runx_break_hook:
    cmpb $0x40, %ah
    jne 1f
    decw %cs:runx_writes_left
    jnz 1f
    int $0x23
1:
    ljmpw *%cs:runx_old21

    .section .text.runx_pass_hook, "ax"
    .globl runx_pass_hook
runx_pass_hook:
    ljmpw *%cs:runx_passed
)");

extern "C" char runx_break_hook[], runx_pass_hook[];
extern "C" uint16_t runx_old21[2], runx_passed[2];
extern "C" uint16_t runx_writes_left;
uint16_t runx_old21[2] = {0, 0};
uint16_t runx_passed[2] = {0, 0};
uint16_t runx_writes_left = 0;

namespace {

// "/Xn": n in the given base; 0 when the word is not that option.
uint16_t Option(const Text& word, char letter, uint8_t base) {
    if (word.length < 3 || word.chars[0] != '/' || (word.chars[1] | 0x20) != letter) return 0;
    uint16_t n = 0;
    for (uint8_t i = 2; i < word.length; ++i) {
        const char c = static_cast<char>(word.chars[i] | 0x20);
        uint8_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<uint8_t>(c - 'a' + 10);
        else return 0;
        if (digit >= base) return 0;
        n = static_cast<uint16_t>(n * base + digit);
    }
    return n;
}

uint16_t Near(const char* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

int main() {
    Text tail, word, result, program, parameters;
    ReadTail(tail);
    uint8_t at = 0;
    uint16_t passed = 0;
    while (TailWord(tail, at, word) && word.length != 0 && word.chars[0] == '/') {
        if (const uint16_t n = Option(word, 'b', 10)) runx_writes_left = n;
        else if (const uint16_t v = Option(word, 'h', 16)) passed = v;
        else return 1;
        ++at;
    }
    if (!TailWord(tail, at, result) || !TailWord(tail, static_cast<uint8_t>(at + 1), program)) return 1;
    TailAfterWord(tail, static_cast<uint8_t>(at + 1), parameters);

    const bool injecting = runx_writes_left != 0;
    if (injecting) {
        GetVector(0x21, runx_old21);
        SetVector(0x21, Near(runx_break_hook), CodeSegment());
    }
    if (passed != 0) {
        GetVector(static_cast<uint8_t>(passed), runx_passed);
        SetVector(static_cast<uint8_t>(passed), Near(runx_pass_hook), CodeSegment());
    }
    uint16_t error;
    Text line;
    line.length = 0;
    const bool ran = RunProgram(program, parameters, error);
    if (passed != 0) SetVector(static_cast<uint8_t>(passed), runx_passed[0], runx_passed[1]);
    if (injecting) SetVector(0x21, runx_old21[0], runx_old21[1]);
    if (ran) {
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
