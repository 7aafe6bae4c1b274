// The display hardware around the text screen that the toolkit's screen
// set-up drives.
#pragma once
#include <stdint.h>

// 0 Hercules, 1 CGA, 2 MCGA, 3 EGA, 4 VGA, 5 PGC: DOS asks the video BIOS,
// the host its simulated adapter.
uint8_t DetectAdapterClass();
void SetCursorVisible(bool visible);
bool CursorVisible();
// Rows and columns counted from 1, as on the text screen.
void SetCursorPosition(uint8_t row, uint8_t column);
// Off: attribute bit 7 is a bright background instead of blinking.
void SetDisplayBlinking(bool on);
// The editors' own handling of DOS critical errors (a message box; space
// retries, Esc or Ctrl-Break gives up), and Ctrl-Break noticed by DOS
// ignored. Nothing to do on the host.
void InstallCriticalErrorHandler();
