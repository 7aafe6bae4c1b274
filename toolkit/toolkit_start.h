// What the toolkit finds and puts in force when an editor starts.
#pragma once
#include <stdint.h>

// Finds the adapter class and starts the screen program (platform/screen_program.h).
void InitToolkit();
// The class InitToolkit found (base/adapter_classes.h).
uint8_t AdapterClass();
