#include "platform/dos_files.h"

#include "platform/dos/critical_error.h"
#include "platform/dos/interrupt.h"

volatile uint8_t dos_critical_error_code = 0;

namespace {

// DOS's answer to a request that its INT 24h handler failed.
const uint16_t FailedOnCriticalError = 83;

struct AsciizName {
    char chars[256];
};

void ToAsciiz(const Text& name, AsciizName& out) {
    for (uint8_t i = 0; i < name.length; ++i) out.chars[i] = name.chars[i];
    out.chars[name.length] = '\0';
}

uint8_t Outcome(const Registers& r) {
    if (!r.carry) return 0;
    if (r.ax == FailedOnCriticalError) return static_cast<uint8_t>(150 + dos_critical_error_code);
    return static_cast<uint8_t>(r.ax);
}

uint8_t NameRequest(uint16_t ax, uint16_t cx, const Text& name, uint16_t& result) {
    AsciizName asciiz;
    ToAsciiz(name, asciiz);
    Registers r = RegistersWithAx(ax);
    r.cx = cx;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(asciiz.chars));
    Interrupt<0x21>(r);
    result = r.ax;
    return Outcome(r);
}

// Not inlined: reads and writes share the one copy.
__attribute__((noinline)) uint8_t TransferRequest(uint16_t ax, FileHandle handle, const void* buffer, uint16_t count,
                        uint16_t& done) {
    Registers r = RegistersWithAx(ax);
    r.bx = handle;
    r.cx = count;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(buffer));
    Interrupt<0x21>(r);
    uint8_t error = Outcome(r);
    done = error == 0 ? r.ax : 0;
    return error;
}

}  // namespace

uint8_t DosOpen(const Text& name, FileHandle& handle) {
    return NameRequest(0x3D02, 0, name, handle);
}

uint8_t DosCreate(const Text& name, FileHandle& handle) {
    return NameRequest(0x3C00, 0, name, handle);
}

uint8_t DosDelete(const Text& name) {
    uint16_t ignored;
    return NameRequest(0x4100, 0, name, ignored);
}

uint8_t DosRead(FileHandle handle, void* buffer, uint16_t count, uint16_t& done) {
    return TransferRequest(0x3F00, handle, buffer, count, done);
}

uint8_t DosWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t& done) {
    return TransferRequest(0x4000, handle, buffer, count, done);
}

uint8_t DosClose(FileHandle handle) {
    Registers r = RegistersWithAx(0x3E00);
    r.bx = handle;
    Interrupt<0x21>(r);
    return Outcome(r);
}

bool DosIsDevice(FileHandle handle) {
    Registers r = RegistersWithAx(0x4400);
    r.bx = handle;
    Interrupt<0x21>(r);
    return !r.carry && (r.dx & 0x80) != 0;
}
