// RUNX RESULT PROGRAM [PARAMETERS]: runs PROGRAM (a full name with its
// extension) through DOS EXEC with the parameters as its command tail and
// writes "CODE TYPE" CR LF to RESULT: the child's exit code and how it
// ended (0 normally, 1 Ctrl-Break, 2 critical error, 3 resident), both as
// DOS function 4Dh reports them, or "EXEC ERROR n" when it could not start.
// The child inherits standard output, so the shell's redirection of RUNX
// catches what the child writes.
#include "platform/dos/interrupt.h"
#include "tests/dosbox/tool_support.h"

int main() {
    Text tail, result, program, parameters;
    ReadTail(tail);
    if (!TailWord(tail, 0, result) || !TailWord(tail, 1, program)) return 1;
    TailAfterWord(tail, 1, parameters);

    uint16_t error;
    Text line;
    line.length = 0;
    if (RunProgram(program, parameters, error)) {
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
