// The four video BIOS operations behind every register access. Values go
// through as the caller holds them: nothing is masked, clamped or checked,
// and no status is taken back.
#pragma once
#include <stdint.h>

void SetIndividualPaletteRegister(uint8_t reg, uint8_t value);       // AX 1000h
uint8_t ReadIndividualPaletteRegister(uint8_t reg);                  // AX 1007h, BH
void SetIndividualColorRegister(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue);  // AX 1010h
void ReadIndividualColorRegister(uint16_t reg, uint8_t& red, uint8_t& green, uint8_t& blue);  // AX 1015h
