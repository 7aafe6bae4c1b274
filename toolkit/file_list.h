// The entries the file picker shows, in fixed static storage: the parent
// entry first, then the subdirectories, then the files, each group sorted
// by name without regard to case.
#pragma once
#include <stdint.h>

#include "common/text.h"

// The most entries one listing keeps; more are left out.
const uint16_t FileListLimit = 256;

// Lists the files in directory matching pattern with the given attributes
// and, when they include 10h, its subdirectories (without "."). Returns the
// number of entries.
uint16_t ListDirectory(const Text& directory, const Text& pattern, uint8_t attributes);
uint16_t FileListCount();
Text FileListName(uint16_t index);
bool FileListIsDirectory(uint16_t index);
