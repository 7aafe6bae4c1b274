// MODESET AX [BX]: raises INT 10h with AX and BX (hexadecimal) as a program
// that sets a video mode does, the other registers holding known values,
// and prints every register as the call left it, in hexadecimal: AX BX CX
// DX SI DI BP, DS and ES less its own segment (0000 when kept), and the
// status flags. Run with and without a hook in
// front of the BIOS, the lines show what the hook changed.
#include "common/standard_output.h"
#include "platform/dos/interrupt.h"
#include "tests/dosbox/tool_support.h"

extern "C" uint16_t modeset_seen[10];
uint16_t modeset_seen[10] = {};
extern "C" void modeset_call(uint16_t ax, uint16_t bx);

// The status flags: carry, parity, adjust, zero, sign, direction, overflow.
asm(R"(
    .section .text.modeset_call, "ax"
    .globl modeset_call
modeset_call:
    pushl %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movw %dx, %bx
    movw $0xc1c1, %cx
    movw $0xd1d1, %dx
    movw $0x5151, %si
    movw $0xd2d2, %di
    movw $0xb1b1, %bp
    int $0x10
    movw %ax, %cs:modeset_seen
    movw %bx, %cs:modeset_seen+2
    movw %cx, %cs:modeset_seen+4
    movw %dx, %cs:modeset_seen+6
    movw %si, %cs:modeset_seen+8
    movw %di, %cs:modeset_seen+10
    movw %bp, %cs:modeset_seen+12
    movw %ds, %cs:modeset_seen+14
    movw %es, %cs:modeset_seen+16
    pushfw
    popw %ax
    andw $0x0cd5, %ax
    movw %ax, %cs:modeset_seen+18
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    retl
)");

namespace {

bool HexWord(const Text& word, uint16_t& value) {
    value = 0;
    if (word.length == 0 || word.length > 4) return false;
    for (uint8_t i = 0; i < word.length; ++i) {
        const char c = static_cast<char>(word.chars[i] | 0x20);
        const bool digit = c >= '0' && c <= '9', letter = c >= 'a' && c <= 'f';
        if (!digit && !letter) return false;
        value = static_cast<uint16_t>(value * 16 + (digit ? c - '0' : c - 'a' + 10));
    }
    return true;
}

void AppendHexWord(Text& line, uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4) AppendChar(line, "0123456789ABCDEF"[(value >> shift) & 15]);
}

}  // namespace

int main() {
    Text tail, word;
    ReadTail(tail);
    uint16_t ax, bx = 0;
    if (!TailWord(tail, 0, word) || !HexWord(word, ax)) return 1;
    if (TailWord(tail, 1, word) && !HexWord(word, bx)) return 1;
    modeset_call(ax, bx);
    for (uint8_t segment = 7; segment <= 8; ++segment)
        modeset_seen[segment] = static_cast<uint16_t>(modeset_seen[segment] - CodeSegment());
    Text line;
    line.length = 0;
    for (uint8_t i = 0; i < 10; ++i) {
        if (i != 0) AppendChar(line, ' ');
        AppendHexWord(line, modeset_seen[i]);
    }
    WriteOutputLine(line);
    ExitProgram(0);
}
