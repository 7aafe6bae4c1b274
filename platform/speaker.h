// The PC speaker and the millisecond wait. Host: the terminal bell.
#pragma once
#include <stdint.h>

void SoundOn(uint16_t hertz);
void SoundOff();
void WaitMilliseconds(uint16_t milliseconds);
