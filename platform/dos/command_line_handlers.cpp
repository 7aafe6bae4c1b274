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

void InstallCommandLineHandlers() {
    SetInterruptVector(0x23, textpal_ctrl_break_handler);
    SetInterruptVector(0x24, textpal_critical_error_handler);
}
