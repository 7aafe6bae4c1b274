#include "common/register_file.h"

#include "platform/dos_files.h"

// One byte from the file: 0, a DOS error, or 100 when the file has ended.
static uint8_t ReadByte(FileHandle handle, uint8_t& byte) {
    uint16_t done = 0;
    const uint8_t error = DosRead(handle, &byte, 1, done);
    if (error != 0) return error;
    return done == 1 ? 0 : 100;
}

FileResult ReadRegisterFile(const Text& name, uint8_t header, uint8_t* values, uint8_t count) {
    FileHandle handle;
    uint8_t error = DosOpen(name, handle);
    if (error != 0) return FileFailed(error, StepOpen, 0);
    uint8_t byte;
    error = ReadByte(handle, byte);
    if (error != 0) {
        DosClose(handle);
        return FileFailed(error, StepRead, 0);
    }
    if (byte != header) {
        DosClose(handle);
        return FileWithBadHeader();
    }
    for (uint8_t i = 0; i < count; ++i) {
        error = ReadByte(handle, byte);
        if (error != 0) {
            DosClose(handle);
            return FileFailed(error, StepRead, static_cast<uint16_t>(i + 1));
        }
        values[i] = byte;
    }
    error = DosClose(handle);
    if (error != 0) return FileFailed(error, StepClose, static_cast<uint16_t>(count + 1));
    return FileSucceeded();
}

// One byte to the file: 0, a DOS error, or 101 when the disk took nothing.
static uint8_t WriteByte(FileHandle handle, uint8_t byte) {
    uint16_t done = 0;
    const uint8_t error = DosWrite(handle, &byte, 1, done);
    if (error != 0) return error;
    return done == 1 ? 0 : 101;
}

FileResult WriteRegisterFile(const Text& name, uint8_t header, const uint8_t* values,
                             uint8_t count) {
    FileHandle handle;
    uint8_t error = DosCreate(name, handle);
    if (error != 0) return FileFailed(error, StepCreate, 0);
    // A file cut short on a disk is removed again, so that a failed save
    // never leaves a register file that does not hold the set; a device
    // such as NUL is left alone.
    const bool onDisk = !DosIsDevice(handle);
    for (uint16_t position = 0; position <= count; ++position) {
        error = WriteByte(handle, position == 0 ? header : values[position - 1]);
        if (error != 0) {
            DosClose(handle);
            if (onDisk) DosDelete(name);
            return FileFailed(error, StepWrite, position);
        }
    }
    error = DosClose(handle);
    if (error == 0) return FileSucceeded();
    if (onDisk) DosDelete(name);
    return FileFailed(error, StepClose, static_cast<uint16_t>(count + 1));
}

bool FileRejected(const FileResult& result) {
    if (result.badHeader || result.step == StepOpen) return true;
    return result.step == StepRead && result.position == 0;
}
