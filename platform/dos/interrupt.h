// Software interrupts and far memory for the DOS target. All code runs in
// one segment (CS = DS = ES = SS); other segments are reached through FS.
#pragma once
#include <stdint.h>

struct Registers {
    uint16_t ax, bx, cx, dx, si, di;
    bool carry;
};

// Raises interrupt Vector with the registers loaded from r and stores them
// back, with the carry flag, afterwards.
template <uint8_t Vector>
inline void Interrupt(Registers& r) {
    uint8_t carry;
    asm volatile("int %[vector]\n\tsetc %[carry]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                   [carry] "=qm"(carry)
                 : [vector] "i"(Vector)
                 : "memory", "cc");
    r.carry = carry != 0;
}

// DOS requests share one copy of the register load and store, which in
// 32-bit code would otherwise take twice the bytes at every request.
extern "C" void textpal_dos(Registers& r);

template <>
inline void Interrupt<0x21>(Registers& r) {
    textpal_dos(r);
}

// Ends the program with the exit code: the startup's own exit request.
extern "C" [[noreturn]] void textpal_terminate(uint8_t code);

inline Registers RegistersWithAx(uint16_t ax) {
    Registers r = {ax, 0, 0, 0, 0, 0, false};
    return r;
}

// Points an interrupt vector at a handler in the program's own segment.
inline void SetInterruptVector(uint8_t vector, const char* handler) {
    Registers r = RegistersWithAx(static_cast<uint16_t>(0x2500 | vector));
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
    Interrupt<0x21>(r);
}

inline uint8_t PeekFarByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value) : "r"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return value;
}

inline uint16_t PeekFarWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value) : "r"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return value;
}

inline void PokeFarWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)"
                 :: "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value) : "memory");
}

// The program's own segment (the PSP's, for a .COM program).
inline uint16_t CodeSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}
