// Screen set-up: the clearing colors and the clearing itself.
#pragma once
#include <stdint.h>

void SetClearColors(uint8_t foreground, uint8_t background);
// Blanks in the clearing colors over the whole screen.
void ClearScreen();
