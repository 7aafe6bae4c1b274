// The code of the last DOS critical error (low byte of DI at INT 24h). Each
// program's INT 24h handler stores it before failing the request; the file
// layer reads it when DOS answers a request with error 83.
#pragma once
#include <stdint.h>

extern "C" volatile uint8_t dos_critical_error_code;
