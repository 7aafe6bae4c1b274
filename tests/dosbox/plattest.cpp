// PLATTEST WHAT: exercises the DOS platform layer on its edges, for the
// DOSBox layer to check the output, exit code and files:
//   LINES   lines of many lengths (0 to 255) through the output buffer
//   BREAK   a buffered line, then Ctrl-Break (INT 23h): exit 255, nothing more
//   CRIT    INT 24h as DOS raises it for critical error 0Ah: the answer
//   FAILED  an open that DOS fails after critical error 2 (drive not ready):
//           a stand-in INT 21h answers the open with error 83, as DOS does
//           once the INT 24h handler has failed the request
//   FILES   create, write, read to the end, device test, delete, in a row
//   REPORT  a buffered line, then the run-time error report for 162
#include "common/command_line.h"
#include "common/run_error.h"
#include "common/standard_output.h"
#include "platform/console.h"
#include "platform/dos/critical_error.h"
#include "platform/dos/interrupt.h"
#include "platform/dos_files.h"
#include "tests/dosbox/tool_support.h"

// Answers function 3Dh with carry set and error 83; passes on the rest.
asm(R"(
    .section .text.plattest_fake21, "ax"
    .globl plattest_fake21
plattest_fake21:
    cmpb $0x3d, %ah
    jne 1f
    movw $83, %ax
    pushw %bp
    movw %sp, %bp
    orw $1, %ss:6(%bp)
    popw %bp
    iretw
1:
    ljmpw *%cs:plattest_old21
)");

extern "C" char plattest_fake21[];
extern "C" uint16_t plattest_old21[2];
uint16_t plattest_old21[2] = {0, 0};

namespace {

void Line(const Text& text) {
    uint8_t error = WriteOutputLine(text);
    if (error != 0) RunError(error, 6, 0);
}

void Numbers(const char* label, uint16_t a, uint16_t b) {
    Text line = TextOf(label);
    AppendChar(line, ' ');
    AppendDecimal(line, a);
    AppendChar(line, ' ');
    AppendDecimal(line, b);
    Line(line);
}

void Lines() {
    static const uint8_t Lengths[] = {0, 1, 124, 125, 126, 127, 128, 129, 0, 200, 254, 255, 3, 255};
    for (uint8_t n = 0; n < static_cast<uint8_t>(sizeof Lengths); ++n) {
        Text line;
        line.length = Lengths[n];
        for (uint8_t i = 0; i < line.length; ++i) line.chars[i] = static_cast<char>('A' + (n + i) % 26);
        Line(line);
    }
}

void Break() {
    Line(TextOf("before"));
    Registers r = RegistersWithAx(0);
    Interrupt<0x23>(r);
    Line(TextOf("after"));
}

void Crit() {
    Registers r = RegistersWithAx(0x1A00);
    r.di = 0x770A;
    Interrupt<0x24>(r);
    Numbers("answer", r.ax & 0xFF, dos_critical_error_code);
}

void Failed() {
    Registers raise = RegistersWithAx(0x1A00);
    raise.di = 0x0002;
    Interrupt<0x24>(raise);
    GetVector(0x21, plattest_old21);
    SetVector(0x21, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(plattest_fake21)), CodeSegment());
    FileHandle h;
    uint8_t e = DosOpen(TextOf("X.DAT"), h);
    SetVector(0x21, plattest_old21[0], plattest_old21[1]);
    Numbers("open", e, 0);
}

// Each step's outcome is taken before it is shown: argument order is unspecified.
void Files() {
    const Text name = TextOf("T.TMP");
    FileHandle h = 0;
    uint16_t done = 0;
    uint8_t bytes[4] = {1, 2, 3, 4};
    uint8_t e = DosCreate(name, h);
    Numbers("create", e, DosIsDevice(h));
    e = DosWrite(h, bytes, 3, done);
    Numbers("write", e, done);
    Numbers("close", DosClose(h), 0);
    e = DosOpen(name, h);
    Numbers("open", e, 0);
    e = DosRead(h, bytes, 4, done);
    Numbers("read", e, done);
    e = DosRead(h, bytes, 1, done);
    Numbers("read at end", e, done);
    Numbers("close", DosClose(h), 0);
    Numbers("close again", DosClose(h), 0);
    Numbers("delete", DosDelete(name), 0);
    Numbers("delete again", DosDelete(name), 0);
    Numbers("open deleted", DosOpen(name, h), 0);
    e = DosOpen(TextOf("NUL"), h);
    Numbers("open NUL", e, DosIsDevice(h));
}

void Report() {
    Line(TextOf("first"));
    RunError(162, 4, 0x1A2B);
}

}  // namespace

int main() {
    InstallCommandLineHandlers();
    Text tail, what;
    ReadCommandTail(tail);
    TailWord(tail, 0, what);
    if (SameText(what, "LINES")) Lines();
    if (SameText(what, "BREAK")) Break();
    if (SameText(what, "CRIT")) Crit();
    if (SameText(what, "FAILED")) Failed();
    if (SameText(what, "FILES")) Files();
    if (SameText(what, "REPORT")) Report();
    ExitProgram(0);
}
