// The DOS error number that stands for a POSIX errno.
#pragma once
#include <stdint.h>

uint8_t DosErrorNumber(int error);
