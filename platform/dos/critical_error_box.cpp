// The editors' critical-error handler (INT 24h): a message box over the
// screen asks whether to try the DOS request again. DOS calls it with its
// own stack and DS, so the entry switches to a stack in the program's
// segment before any compiled code runs.
#include "base/key_codes.h"
#include "platform/screen_program.h"
#include "platform/dos/critical_error.h"
#include "platform/dos/interrupt.h"
#include "platform/text_screen.h"

extern "C" uint8_t textpal_critical_choice();
extern "C" char textpal_critical_error_box[];
extern "C" char textpal_ignore_break[];
extern "C" uint8_t textpal_critical_stack[];

uint8_t textpal_critical_stack[1024];

// Ctrl-Break reaches the editors' key loop as key code 0 and is ignored;
// when DOS notices it during a file request, it is ignored too instead of
// ending the program with blinking off and the cursor hidden.
asm(R"(
    .section .text.critical_error_box, "ax"
    .globl textpal_ignore_break
textpal_ignore_break:
    iretw

    .globl textpal_critical_error_box
textpal_critical_error_box:
    pushw %ax
    movw %di, %ax
    movb %al, %cs:dos_critical_error_code
    popw %ax
    movw %ss, %cs:critical_saved_ss
    movl %esp, %cs:critical_saved_esp
    pushw %cs
    popw %ss
    movl $textpal_critical_stack + 1024, %esp
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %cs
    popw %ds
    pushw %cs
    popw %es
    cld
    calll textpal_critical_choice
    movb %al, %cs:critical_answer
    popw %fs
    popw %es
    popw %ds
    popal
    movb %cs:critical_answer, %al
    movw %cs:critical_saved_ss, %ss
    movl %cs:critical_saved_esp, %esp
    iretw

    .section .bss.critical_error_box, "aw", @nobits
critical_saved_ss: .skip 2
critical_saved_esp: .skip 4
critical_answer: .skip 1
)");

namespace {
const uint8_t BoxTop = 10;
const uint8_t BoxLeft = 19;
const uint8_t BoxRows = 5;
const uint8_t BoxColumns = 44;
const uint8_t BoxAttribute = 0x4F;  // white on red

const char Title[] = " Disk error ";
// The lines inside the frame, each centred.
const char* const Messages[BoxRows - 2] = {
    "The drive is not ready or cannot be used.",
    "",
    "Space - try again     Esc - give up",
};

uint8_t Length(const char* text) {
    uint8_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// The character of the box at (row, column), both counted from 0.
uint8_t BoxCharacter(uint8_t row, uint8_t column) {
    const bool top = row == 0, bottom = row == BoxRows - 1;
    const bool left = column == 0, right = column == BoxColumns - 1;
    if (top || bottom) {
        if (left) return top ? 0xC9 : 0xC8;
        if (right) return top ? 0xBB : 0xBC;
        const uint8_t titleStart = static_cast<uint8_t>((BoxColumns - Length(Title)) / 2);
        if (top && column >= titleStart && column < titleStart + Length(Title))
            return static_cast<uint8_t>(Title[column - titleStart]);
        return 0xCD;
    }
    if (left || right) return 0xBA;
    const char* message = Messages[row - 1];
    const uint8_t start = static_cast<uint8_t>((BoxColumns - Length(message)) / 2);
    if (column >= start && column < start + Length(message)) return static_cast<uint8_t>(message[column - start]);
    return ' ';
}

uint16_t under[BoxRows][BoxColumns];

const uint8_t Retry = 1;
const uint8_t Fail = 3;
}  // namespace

extern "C" uint8_t textpal_critical_choice() {
    for (uint8_t row = 0; row < BoxRows; ++row)
        for (uint8_t column = 0; column < BoxColumns; ++column) {
            const uint8_t r = static_cast<uint8_t>(BoxTop + row);
            const uint8_t c = static_cast<uint8_t>(BoxLeft + column);
            under[row][column] = GetCell(r, c);
            PutCell(r, c, BoxCharacter(row, column), BoxAttribute);
        }
    uint8_t answer = 0;
    while (answer == 0) {
        // The BIOS only: inside this handler DOS may not be called.
        Registers r = RegistersWithAx(0x0000);
        Interrupt<0x16>(r);
        if (r.ax == SpaceKey) answer = Retry;
        else if (r.ax == EscKey || r.ax == CtrlBreakKey) answer = Fail;
    }
    for (uint8_t row = 0; row < BoxRows; ++row)
        for (uint8_t column = 0; column < BoxColumns; ++column) {
            const uint16_t cell = under[row][column];
            PutCell(static_cast<uint8_t>(BoxTop + row), static_cast<uint8_t>(BoxLeft + column),
                    static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8));
        }
    return answer;
}

// A screen program's start on DOS is its critical-error box and Ctrl-Break
// ignored.
void StartScreenProgram() {
    SetInterruptVector(0x23, textpal_ignore_break);
    SetInterruptVector(0x24, textpal_critical_error_box);
}
