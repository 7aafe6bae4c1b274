// Files with DOS semantics over POSIX: handles are descriptors, a file
// without its owner write bit is read-only even for root, and every errno
// becomes the number DOS would give.
#include "platform/dos_files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/dos_error_numbers.h"
#include "platform/host/regular_files_only.h"

namespace {

const uint8_t AccessDenied = 5;
const uint8_t PathNotFound = 3;

struct CName {
    char chars[256];
};

CName CNameOf(const Text& name) {
    CName c;
    for (uint8_t i = 0; i < name.length; ++i) c.chars[i] = name.chars[i];
    c.chars[name.length] = '\0';
    return c;
}

// DOS tells a missing file (2) from a missing folder on the way to it (3).
uint8_t NumberForName(int error, const CName& name) {
    if (error != ENOENT) return DosErrorNumber(error);
    CName folder = name;
    char* slash = nullptr;
    for (char* at = folder.chars; *at != '\0'; ++at)
        if (*at == '/') slash = at;
    if (slash == nullptr) return DosErrorNumber(error);
    if (slash == folder.chars)
        slash[1] = '\0';
    else
        *slash = '\0';
    struct stat info;
    if (stat(folder.chars, &info) != 0 || !S_ISDIR(info.st_mode)) return PathNotFound;
    return DosErrorNumber(error);
}

bool ReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0; }

bool Refused(const struct stat& info) {
    return ReadOnly(info) || S_ISDIR(info.st_mode) || (RegularFilesOnly() && !S_ISREG(info.st_mode));
}

// The descriptor as a handle, unless what it opened is refused. A regular
// file reads and writes the same with or without O_NONBLOCK.
uint8_t Opened(int fd, const CName& name, FileHandle& handle) {
    if (fd < 0) return NumberForName(errno, name);
    struct stat info;
    if (fstat(fd, &info) != 0 || Refused(info)) {
        close(fd);
        return AccessDenied;
    }
    handle = static_cast<FileHandle>(fd);
    return 0;
}

// The editors' opens never wait: a FIFO without a writer or reader fails
// at once instead.
int WaitFlag() { return RegularFilesOnly() ? O_NONBLOCK : 0; }

}  // namespace

uint8_t DosOpen(const Text& name, FileHandle& handle) {
    CName c = CNameOf(name);
    return Opened(open(c.chars, O_RDWR | O_NOCTTY | O_CLOEXEC | WaitFlag()), c, handle);
}

uint8_t DosCreate(const Text& name, FileHandle& handle) {
    CName c = CNameOf(name);
    struct stat info;
    if (stat(c.chars, &info) == 0 && Refused(info)) return AccessDenied;
    return Opened(open(c.chars, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | WaitFlag(), 0666), c,
                  handle);
}

uint8_t DosRead(FileHandle handle, void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    ssize_t got;
    do got = read(handle, buffer, count);
    while (got < 0 && errno == EINTR);
    if (got < 0) return DosErrorNumber(errno);
    done = static_cast<uint16_t>(got);
    return 0;
}

uint8_t DosWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    ssize_t put;
    do put = write(handle, buffer, count);
    while (put < 0 && errno == EINTR);
    // A full disk is no error to DOS: the write moves fewer bytes. The
    // file-size limit is the host's form of a full disk.
    if (put < 0 && (errno == ENOSPC || errno == EFBIG)) return 0;
    if (put < 0) return DosErrorNumber(errno);
    done = static_cast<uint16_t>(put);
    return 0;
}

uint8_t DosClose(FileHandle handle) {
    // A close that a signal interrupts has closed the descriptor all the same.
    if (close(handle) != 0 && errno != EINTR) return DosErrorNumber(errno);
    return 0;
}

// A DOS name always means the file itself: through a symbolic link the
// file deleted is the one the link names, which is the one a create
// through that link truncated and a write filled.
uint8_t DosDelete(const Text& name) {
    CName c = CNameOf(name);
    char target[PATH_MAX];
    const char* file = realpath(c.chars, target) != nullptr ? target : c.chars;
    if (unlink(file) != 0) return NumberForName(errno, c);
    return 0;
}

bool DosIsDevice(FileHandle handle) {
    struct stat info;
    return fstat(handle, &info) != 0 || !S_ISREG(info.st_mode);
}
