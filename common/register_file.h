// What reading or writing a register file came to. The command-line
// programs stop with the run-time error report on the first failure; the
// editors go on with whatever was read.
#pragma once
#include <stdint.h>

#include "base/text.h"

// The operation that failed, as the run-time error report locates it.
enum FileStep : uint8_t {
    StepNone = 0,
    StepOpen = 1,
    StepRead = 2,
    StepCreate = 3,
    StepWrite = 4,
    StepClose = 5,
};

struct FileResult {
    uint8_t error;      // 0, a DOS error, 100 read past the end, 101 disk full, 150 + n
    bool badHeader;     // the first byte was not the file's header letter
    FileStep step;      // which operation failed (StepNone when none did)
    uint16_t position;  // the file offset it failed at
};

// A pass that went through to its end.
inline FileResult FileSucceeded() {
    FileResult result = {0, false, StepNone, 0};
    return result;
}
// The step that failed, with its error and the file offset it failed at.
inline FileResult FileFailed(uint8_t error, FileStep step, uint16_t position) {
    FileResult result = {error, false, step, position};
    return result;
}
// A file whose first byte was not the header letter.
inline FileResult FileWithBadHeader() {
    FileResult result = {0, true, StepNone, 0};
    return result;
}

// The editors' "Error in file...": a wrong header, a file that cannot be
// opened, an empty one. A file that ends later is no error to them.
bool FileRejected(const FileResult& result);

// The one format behind both register files: a header byte, then count
// value bytes. Every byte moves with its own request and each outcome is
// tested at once; the first failure ends the pass, and the file is closed
// on every path that opened or created it, a wrong header included.
// Reading stores each value byte as soon as it has been read, and only
// after the header has passed. Writing removes a file on a disk again when
// a write or the close fails; a device is left alone.
FileResult ReadRegisterFile(const Text& name, uint8_t header, uint8_t* values, uint8_t count);
FileResult WriteRegisterFile(const Text& name, uint8_t header, const uint8_t* values,
                             uint8_t count);
