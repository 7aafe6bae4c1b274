#include "platform/directory.h"

namespace {
// Where a folder's start was cut off: «, CP437 0xAE.
const char StartCutMark = static_cast<char>(0xAE);
}  // namespace

Text ShownFolder(const Text& folder, uint8_t room) {
    if (folder.length <= room) return folder;
    Text shown;
    shown.length = 0;
    AppendChar(shown, StartCutMark);
    const uint8_t kept = room > 1 ? static_cast<uint8_t>(room - 1) : 0;
    for (uint8_t i = static_cast<uint8_t>(folder.length - kept); i < folder.length; ++i)
        AppendChar(shown, folder.chars[i]);
    return shown;
}
