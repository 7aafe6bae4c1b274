// Small files of the user's own that the terminal painting keeps (the
// colors a terminal had, a Konsole color scheme): written whole through a
// fresh temporary file, created exclusively with private permissions and
// renamed over the name, so never through a link; read only when they are
// a regular file.
#pragma once
#include <stddef.h>

// Makes the folders above path that are missing, private (0700).
bool MakeFoldersAbove(const char* path);
// Writes the bytes as the file's whole content.
bool ReplaceFile(const char* path, const void* bytes, size_t count);
// Reads up to size bytes; -1 when the file is missing, not a regular
// file, or a link.
long ReadRegularFile(const char* path, void* bytes, size_t size);
