// The I/O ports of the PC's own chips (the timer, the speaker gate).
#pragma once
#include <stdint.h>

inline uint8_t InPort(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void OutPort(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" :: "a"(value), "Nd"(port));
}
