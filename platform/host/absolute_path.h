// The absolute form of a path as DOS's name expansion gives it: a relative
// path starts from the current folder, and "." and ".." are taken away as
// they come.
#pragma once
#include "common/text.h"

void AbsolutePath(const char* current, const Text& path, Text& full);
