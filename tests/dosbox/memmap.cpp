// MEMMAP: prints DOS's memory as its chain of memory control blocks: first
// "free N", the largest free block in paragraphs, then one line per block,
// "SEGMENT OWNER PARAGRAPHS NAME" (segment and owner in hexadecimal, the
// name as DOS keeps it for a program's own block), up to the last block.
#include "common/standard_output.h"
#include "platform/dos/interrupt.h"
#include "tests/dosbox/tool_support.h"

namespace {

void AppendHexWord(Text& line, uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4) AppendChar(line, "0123456789ABCDEF"[(value >> shift) & 15]);
}

// The first block's segment, from the word before DOS's list of lists.
uint16_t FirstBlock() {
    uint16_t segment, offset;
    asm volatile("pushw %%es\n\tmovb $0x52, %%ah\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(segment), "=b"(offset) :: "eax", "memory", "cc");
    return PeekFarWord(segment, static_cast<uint16_t>(offset - 2));
}

}  // namespace

int main() {
    Registers r = RegistersWithAx(0x4800);
    r.bx = 0xFFFF;
    Interrupt<0x21>(r);
    Text line = TextOf("free ");
    AppendDecimal(line, r.bx);
    WriteOutputLine(line);
    uint16_t block = FirstBlock();
    for (uint16_t count = 0; count < 1000; ++count) {
        const uint8_t kind = PeekFarByte(block, 0);
        if (kind != 'M' && kind != 'Z') break;
        const uint16_t paragraphs = PeekFarWord(block, 3);
        line.length = 0;
        AppendHexWord(line, static_cast<uint16_t>(block + 1));
        AppendChar(line, ' ');
        AppendHexWord(line, PeekFarWord(block, 1));
        AppendChar(line, ' ');
        AppendDecimal(line, paragraphs);
        AppendChar(line, ' ');
        for (uint16_t i = 8; i < 16; ++i) {
            const uint8_t c = PeekFarByte(block, i);
            if (c <= ' ' || c >= 0x7F) break;
            AppendChar(line, static_cast<char>(c));
        }
        WriteOutputLine(line);
        if (kind == 'Z') break;
        block = static_cast<uint16_t>(block + paragraphs + 1);
    }
    ExitProgram(0);
}
