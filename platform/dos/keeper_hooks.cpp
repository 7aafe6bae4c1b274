// The part of the keeper that stays resident: the first bytes of the image
// (the linker script puts this section before the startup), so that ending
// with "keep the first N paragraphs" keeps it and nothing else.
//
// The INT 10h hook passes every call on to the previous handler. After a
// mode set (AH 00h) or a text-mode character generator call (AH 11h, AL
// below 20h), which the BIOS documents as a mode set that resets the video
// environment, it writes the kept sets again when the mode is a text mode
// (0..3, 7): the palette registers first (AX 1000h each), then each text
// color's triple to the color register its palette register names (AX
// 1007h, then 1010h), as the loaders do. It calls the previous handler
// directly, so its own calls never come back through it, makes no DOS
// request, and gives the caller every register as the BIOS left it; the
// IRET gives back the caller's flags, as the BIOS's own does for these
// calls, which return nothing in them.
//
// The resident data lie in the PSP, from 80h on, where the command tail
// was, so that only the code takes memory and space on disk: the block
// (the signature, 8 bytes, which a copy writes there when it is made), the
// previous INT 10h and INT 2Fh vectors, the multiplex number, which sets
// are kept (bit 0 colors, bit 1 palette), 48 bytes of colors, 16 of
// palette.
//
// The INT 2Fh hook, on its multiplex number (in AH), answers the
// installation check (AL 00h) with AL FFh and ES:DI at its block, which
// opens with the signature, and takes a new set (AL 01h), which it keeps
// and writes at once; every other call goes on to the previous handler.
// The removal is the later program's, through the block.
asm(R"(
    .section .resident, "ax"
    jmp _start

    .globl keeper_block, keeper_old10, keeper_old2f, keeper_multiplex, keeper_kept
    .globl keeper_int10, keeper_int2f, keeper_resident_end
    .set keeper_block, 0x80
    .set keeper_old10, 0x88
    .set keeper_old2f, 0x8c
    .set keeper_multiplex, 0x90
    .set keeper_kept, 0x91
    .set keeper_colors, 0x92
    .set keeper_palette, 0xc2

keeper_int10:
    cmpb $0x00, %ah
    je 1f
    cmpb $0x11, %ah
    jne 9f
    testb $0xe0, %al
    jz 1f
9:
    ljmpw *%cs:keeper_old10
1:
    pushfw
    lcallw *%cs:keeper_old10
    sti
    pushw %ax
    pushw %bx
    pushw %cx
    pushw %dx
    pushw %si
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movb 0x449, %al
    cmpb $3, %al
    jbe 2f
    cmpb $7, %al
    jne 3f
2:
    movw %cs, %ax
    movw %ax, %ds
    movb keeper_kept, %al
    callw keeper_write
3:
    popw %ds
    popw %si
    popw %dx
    popw %cx
    popw %bx
    popw %ax
    iretw

keeper_int2f:
    cmpb %cs:keeper_multiplex, %ah
    jne 9f
    cmpb $1, %al
    je 1f
    testb %al, %al
    jnz 9f
    movb $0xff, %al
    pushw %cs
    popw %es
    movw $keeper_block, %di
    iretw
9:
    ljmpw *%cs:keeper_old2f
# AL 01h: BL names the set (1 colors, 2 palette), DS:SI its bytes. The copy
# is made with interrupts off, as INT left them, so that the INT 10h hook
# sees the old set or the new one; then the set is written at once.
1:
    pushw %ax
    pushw %bx
    pushw %cx
    pushw %dx
    pushw %si
    pushw %di
    pushw %ds
    pushw %es
    pushw %cs
    popw %es
    movw $keeper_colors, %di
    movw $48, %cx
    cmpb $1, %bl
    je 2f
    movw $keeper_palette, %di
    movw $16, %cx
2:
    cld
    rep movsb
    orb %bl, %cs:keeper_kept
    sti
    pushw %cs
    popw %ds
    movb %bl, %al
    callw keeper_write
    popw %es
    popw %ds
    popw %di
    popw %si
    popw %dx
    popw %cx
    popw %bx
    popw %ax
    iretw

# Writes the sets that AL names (bit 0 colors, bit 1 palette) through the
# previous INT 10h handler; DS = CS. Changes AX, BX, CX, DX and SI.
keeper_write:
    pushw %ax
    testb $2, %al
    jz 4f
    movw $keeper_palette, %si
    xorb %bl, %bl
3:
    movb (%si), %bh
    movw $0x1000, %ax
    callw keeper_bios
    incw %si
    incb %bl
    cmpb $16, %bl
    jb 3b
4:
    popw %ax
    testb $1, %al
    jz 8f
    movw $keeper_colors, %si
    xorw %bx, %bx
5:
    pushw %bx
    movw $0x1007, %ax
    callw keeper_bios
    movb %bh, %bl
    xorb %bh, %bh
    movb (%si), %dh
    movb 1(%si), %ch
    movb 2(%si), %cl
    movw $0x1010, %ax
    callw keeper_bios
    addw $3, %si
    popw %bx
    incb %bl
    cmpb $16, %bl
    jb 5b
8:
    retw

# One call of the previous handler; some BIOSes change SI, DI, BP or ES.
keeper_bios:
    pushw %si
    pushw %di
    pushw %bp
    pushw %es
    pushw %ds
    pushfw
    lcallw *%cs:keeper_old10
    popw %ds
    popw %es
    popw %bp
    popw %di
    popw %si
    retw
keeper_resident_end:
)");
