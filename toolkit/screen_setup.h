// Screen set-up, the tone, and what the toolkit finds at start.
#pragma once
#include <stdint.h>

// Finds the adapter class and puts the critical-error handler in force.
void InitToolkit();
// The class InitToolkit found: 0 Hercules, 1 CGA, 2 MCGA, 3 EGA, 4 VGA, 5 PGC.
uint8_t AdapterClass();

void SetClearColors(uint8_t foreground, uint8_t background);
// Blanks in the clearing colors over the whole screen.
void ClearScreen();
void HideCursor();
void RestoreNormalCursor();
void SetBlinking(bool on);

void Sound(uint16_t hertz);
void NoSound();
void Delay(uint16_t milliseconds);
