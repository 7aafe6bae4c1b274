// The simulated adapter's state file: a magic, a version, the class and the
// registers, and a checksum over all of them.
#pragma once
#include <stdint.h>

#include "platform/host/simulated_adapter.h"

// Reads the file; false (and power-on values) when it is missing, short,
// long, of another version or damaged.
bool ReadAdapterFile(const char* path, AdapterState& state);

// Writes a temporary file beside the state file and renames it over it, so
// that a reader sees the old or the new state and never a mixture. The
// caller holds the state file's lock.
bool WriteAdapterFile(const char* path, const AdapterState& state);
