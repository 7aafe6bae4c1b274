// The command-line programs' Ctrl-Break and critical-error handlers. They
// run as interrupt routines with DS unknown, so they reach the program's
// data through CS. DOS restores both vectors from the PSP at exit.
#include "platform/console.h"
#include "platform/dos/critical_error.h"
#include "platform/dos/interrupt.h"

asm(R"(
    .section .text.command_line_handlers, "ax"
    .globl textpal_ctrl_break_handler
textpal_ctrl_break_handler:
    movw $0x4cff, %ax
    int $0x21

    .globl textpal_critical_error_handler
textpal_critical_error_handler:
    movw %di, %ax
    movb %al, %cs:dos_critical_error_code
    movb $3, %al
    iretw
)");

extern "C" char textpal_ctrl_break_handler[];
extern "C" char textpal_critical_error_handler[];

namespace {

void SetVector(uint8_t vector, const char* handler) {
    Registers r = RegistersWithAx(static_cast<uint16_t>(0x2500 | vector));
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
    Interrupt<0x21>(r);
}

}  // namespace

void InstallCommandLineHandlers() {
    SetVector(0x23, textpal_ctrl_break_handler);
    SetVector(0x24, textpal_critical_error_handler);
}
