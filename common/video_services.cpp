#include "common/video_services.h"

#include "platform/video_bios.h"

void SetIndividualPaletteRegister(uint8_t reg, uint8_t value) {
    VideoRegisters r = {0x1000, static_cast<uint16_t>(value << 8 | reg), 0, 0};
    CallVideoBios(r);
}

uint8_t ReadIndividualPaletteRegister(uint8_t reg) {
    VideoRegisters r = {0x1007, reg, 0, 0};
    CallVideoBios(r);
    return static_cast<uint8_t>(r.bx >> 8);
}

void SetIndividualColorRegister(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue) {
    VideoRegisters r = {0x1010, reg, static_cast<uint16_t>(green << 8 | blue),
                        static_cast<uint16_t>(red << 8)};
    CallVideoBios(r);
}

void ReadIndividualColorRegister(uint16_t reg, uint8_t& red, uint8_t& green, uint8_t& blue) {
    VideoRegisters r = {0x1015, reg, 0, 0};
    CallVideoBios(r);
    red = static_cast<uint8_t>(r.dx >> 8);
    green = static_cast<uint8_t>(r.cx >> 8);
    blue = static_cast<uint8_t>(r.cx);
}
