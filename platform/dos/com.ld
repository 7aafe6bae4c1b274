/* A .COM image: one segment, loaded at 100h, code, data and stack together.
   The link makes an ELF file (ld collects no garbage sections in a binary
   output); textpal_program turns it into the flat image afterwards. A
   program that stays resident puts its resident part first, in .resident,
   so that the part kept is the beginning of the image. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
SECTIONS {
    . = 0x100;
    .text : { KEEP(*(.resident)) KEEP(*(.startup)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __image_end = .;
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.* COMMON) }
    __bss_end = .;
    /* The stack follows the data; the program keeps memory up to its end. */
    __stack_size = DEFINED(__stack_size) ? __stack_size : 0x1000;
    __stack_end = ALIGN(__bss_end, 16) + __stack_size;
    __image_paragraphs = __stack_end / 16;
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
    /* Nothing runs constructors at start: every global must be constant-initialized. */
    ASSERT(SIZEOF(.init_array) == 0, "a global needs a constructor; the DOS startup runs none")
    ASSERT(__stack_end <= 0xFFF0, "image too large: code, data and stack must fit in one 64 KiB segment")
}
