// The .COM entry point. DOS jumps to 100h with CS = DS = ES = SS and SP at
// the top of the segment, and leaves .bss as whatever memory held. The code
// is 32-bit code in 16-bit mode, so the upper half of ESP must be zero.
asm(R"(
    .section .startup, "ax"
    .globl _start
_start:
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movzwl %sp, %esp
    calll main
    movb $0x4c, %ah
    int $0x21
)");
