// Finding, handing, installing and removing the keeper's resident copy.
// The resident block lies at the same offsets of every copy's PSP (see
// keeper_hooks.cpp). The far memory work is written out in assembly: the
// compiled far accesses of the platform's helpers took a third of the
// image.
#include "platform/resident_keeper.h"

// The keeper's signature, which the installation check's answer must
// point at: a copy of another layout has another one.
asm(R"(
    .section .text.keeper_scan, "ax"
keeper_signature:
    .ascii "TPKEEP01"

# The installation check of each multiplex number from C0h to FFh, with
# ES:DI at 0:0 first, so that a program that answers without setting them
# names no signature. The low word of the result is the segment of the
# copy that answers AL FFh with ES:DI at the keeper's signature, 0 when
# none does; the high word the first number nobody answers (AL stays 00h),
# 0 when every one is taken. Another program may change any register.
    .globl keeper_scan
keeper_scan:
    pushl %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    pushw %ds
    pushw %es
    movw $0xc0, %cx
    xorw %bx, %bx
1:
    pushw %cx
    pushw %bx
    movb %cl, %ah
    xorb %al, %al
    xorw %di, %di
    movw %di, %es
    int $0x2f
    popw %bx
    popw %cx
    movw %cs, %si
    movw %si, %ds
    testb %al, %al
    jnz 2f
    testb %bl, %bl
    jnz 3f
    movb %cl, %bl
    jmp 3f
2:
    cmpb $0xff, %al
    jne 3f
    cmpw $keeper_block, %di
    jne 3f
    movw $keeper_signature, %si
    pushw %cx
    movw $8, %cx
    cld
    repe cmpsb
    popw %cx
    jne 3f
    movw %es, %ax
    movzwl %ax, %eax
    jmp 9f
3:
    incb %cl
    jnz 1b
    movzbl %bl, %eax
    shll $16, %eax
9:
    popw %es
    popw %ds
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    retl

    .section .text.keeper_hand, "ax"
    .globl _Z11HandKeptSett7KeptSetPKh
# HandKeptSet (copy in AX, set in DL, bytes in CX): the copy's own
# multiplex call.
_Z11HandKeptSett7KeptSetPKh:
    pushl %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    pushw %ds
    pushw %es
    movw %ax, %es
    movb %es:keeper_multiplex, %ah
    movw %cx, %si
    movb %dl, %bl
    movb $1, %al
    int $0x2f
    popw %es
    popw %ds
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    retl

    .section .text.keeper_remove, "ax"
    .globl _Z12RemoveKeepert
# RemoveKeeper (copy in AX). The vectors are compared with interrupts off,
# the memory freed (a refusal changes nothing) and the vectors put back
# before they come on again; until then the freed block still holds the
# hook, which any interrupt may still run through.
_Z12RemoveKeepert:
    pushw %ds
    pushw %es
    xorw %cx, %cx
    movw %cx, %ds
    movw %ax, %es
    incw %cx
    cli
    cmpw $keeper_int10, 0x40
    jne 1f
    cmpw %ax, 0x42
    jne 1f
    cmpw $keeper_int2f, 0xbc
    jne 1f
    cmpw %ax, 0xbe
    jne 1f
    incw %cx
    movb $0x49, %ah
    int $0x21
    jc 1f
    cli
    xorw %cx, %cx
    movl %es:keeper_old10, %edx
    movl %edx, 0x40
    movl %es:keeper_old2f, %edx
    movl %edx, 0xbc
1:
    sti
    movzwl %cx, %eax
    popw %es
    popw %ds
    retl

    .section .text.keeper_stay, "ax"
    .globl _Z12StayResidenth7KeptSetPKh
# StayResident (multiplex number in AL, set in DL, bytes in CX). The
# program's handles are closed (a redirected standard output would
# otherwise stay open for as long as the copy stays) and its environment
# freed; once hooked, the copy takes its set through its own multiplex
# call. The block gets the signature first, in place of the command tail. From the hooking on, a
# Ctrl-Break would end the program normally and leave the vectors pointing
# into freed memory: the break handler only returns, and DOS carries on.
_Z12StayResidenth7KeptSetPKh:
    pushw %dx
    pushw %cx
    movw $keeper_signature, %si
    movw $keeper_block, %di
    movw $8, %cx
    cld
    rep movsb
    movb %al, keeper_multiplex
    movb $0, keeper_kept
    xorw %bx, %bx
1:
    movb $0x3e, %ah
    int $0x21
    incw %bx
    cmpw $20, %bx
    jb 1b
    movw 0x2c, %ax
    testw %ax, %ax
    jz 2f
    movw %ax, %es
    movb $0x49, %ah
    int $0x21
    jc 2f
    movw $0, 0x2c
2:
    movw $0x2523, %ax
    movw $3f, %dx
    int $0x21
    xorw %ax, %ax
    movw %ax, %es
    cli
    movl %es:0x40, %edx
    movl %edx, keeper_old10
    movl %es:0xbc, %edx
    movl %edx, keeper_old2f
    movw $keeper_int10, %es:0x40
    movw %cs, %es:0x42
    movw $keeper_int2f, %es:0xbc
    movw %cs, %es:0xbe
    sti
    popw %si
    popw %bx
    movb keeper_multiplex, %ah
    movb $1, %al
    int $0x2f
    movw $keeper_resident_end + 15, %dx
    shrw $4, %dx
    movw $0x3100, %ax
    int $0x21
3:
    iretw
)");

extern "C" uint32_t keeper_scan();

KeeperCopy FindKeeper(uint8_t& freeMultiplex) {
    const uint32_t found = keeper_scan();
    freeMultiplex = static_cast<uint8_t>(found >> 16);
    return static_cast<uint16_t>(found);
}
