// An editor's whole key loop fed keys and a register file from the fuzz
// input, on the in-memory platform. At every key the editor waits for:
// the beam is 1..3, every register call names a text color 0..15, the
// adapter shows the working set, a save that reached the disk holds the
// working set, and a save that did not leaves no file name behind.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "base/adapter_classes.h"
#include "editor/editor_program.h"
#include "tests/fuzz/editor_fuzz_family.h"
#include "tests/fuzz/fuzz_platform.h"
#include "tests/support/recorded_bios.h"

namespace {
bool checkAdapter = false;

void CheckCalls() {
    bool wrote = false;
    for (uint16_t i = 0; i < RecordedCallCount(); ++i) {
        const VideoRegisters& in = RecordedCallAt(i).in;
        const uint8_t bl = static_cast<uint8_t>(in.bx & 0xFF);
        if ((in.ax == 0x1000 || in.ax == 0x1007) && bl > 15) Fail("a palette register call for a color above 15");
        if ((in.ax == 0x1010 || in.ax == 0x1015) && in.bx > 0xFF) Fail("a color register above 255");
        wrote = wrote || in.ax == 0x1000 || in.ax == 0x1010;
    }
    if (RecordedCallCount() >= RecordedCallCapacity) Fail("more video calls for one key than can be checked");
    ForgetRecordedCalls();
    if (wrote && checkAdapter && !FamilyAdapterInStep(RecordedAdapter()))
        Fail("after a key that wrote, the adapter differs from the working set");
}

void CheckSaves() {
    Text name;
    const uint8_t* bytes;
    size_t size;
    if (!TakeClosedWrite(name, bytes, size)) return;
    const size_t whole = static_cast<size_t>(FamilyValueCount) + 1;
    if (size != whole) {
        if (!SameText(RunningEditor().fileName, "--------")) Fail("a failed save keeps its name as the current file");
        return;
    }
    uint8_t expected[64];
    expected[0] = FamilyHeader;
    FamilyWorkingBytes(expected + 1);
    if (memcmp(bytes, expected, whole) != 0) Fail("a saved file does not hold the working set");
}

void AtEachKey() {
    if (RunningEditor().beam < 1 || RunningEditor().beam > 3) Fail("the selected beam is not 1..3");
    CheckCalls();
    CheckSaves();
}
}  // namespace

// Input: a flags byte (adapter class, a read-only file, a nearly full
// disk, an odd palette), the disk's free bytes, the file's length and
// bytes, 16 palette values when asked for, then the keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const uint8_t adapterClass = flags % AdapterClassCount;
    const bool readOnly = (flags & 0x08) != 0;
    const size_t capacity = (flags & 0x10) ? data[1] : 4096;
    const bool oddPalette = (flags & 0x20) != 0;
    size_t at = 3;
    const size_t fileSize = data[2] % 81 < size - at ? data[2] % 81 : size - at;
    const uint8_t* file = data + at;
    at += fileSize;

    ResetRecordedBios();
    AdapterState& adapter = RecordedAdapter();
    adapter.adapterClass = adapterClass;
    if (oddPalette && size - at >= 16) {
        for (int i = 0; i < 16; ++i) adapter.palette[i] = data[at + i] & 0x3F;
        at += 16;
    }

    uint8_t other[64];
    other[0] = FamilyHeader;
    for (int i = 1; i <= FamilyValueCount; ++i) other[i] = static_cast<uint8_t>((7 * i) & 0x3F);
    const DiskFile files[] = {
        {FamilyFileName, file, fileSize, readOnly},
        {FamilyOtherFileName, other, static_cast<size_t>(FamilyValueCount) + 1, false},
    };
    ResetDisk(files, 2, capacity);
    checkAdapter = FamilyChecksClass(adapterClass);
    StartKeys(data + at, size - at, AtEachKey);
    RunEditor();
    AtEachKey();
    return 0;
}
