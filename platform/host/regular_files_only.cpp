#include "platform/host/regular_files_only.h"

namespace {
// Set by the editors: their keyboard is raw, so a FIFO or device that
// waits could never be left.
bool regularOnly = false;
}  // namespace

void OpenRegularFilesOnly() { regularOnly = true; }

bool RegularFilesOnly() { return regularOnly; }
