#include "platform/host/terminal/private_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakeFoldersAbove(const char* path) {
    char folder[4096];
    if (snprintf(folder, sizeof folder, "%s", path) >= static_cast<int>(sizeof folder)) return false;
    for (char* at = folder + 1; *at != '\0'; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        if (mkdir(folder, 0700) != 0 && errno != EEXIST) return false;
        *at = '/';
    }
    return true;
}

bool ReplaceFile(const char* path, const void* bytes, size_t count) {
    char temporary[4096];
    const int length = snprintf(temporary, sizeof temporary, "%s.XXXXXX", path);
    if (length < 0 || static_cast<size_t>(length) >= sizeof temporary) return false;
    const int fd = mkostemp(temporary, O_CLOEXEC);
    if (fd < 0) return false;
    bool good = write(fd, bytes, count) == static_cast<ssize_t>(count);
    good = close(fd) == 0 && good;
    if (good && rename(temporary, path) == 0) return true;
    unlink(temporary);
    return false;
}

long ReadRegularFile(const char* path, void* bytes, size_t size) {
    // Non-blocking: a FIFO planted under the name is never waited on.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status;
    long got = -1;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        got = static_cast<long>(read(fd, bytes, size));
    close(fd);
    return got;
}
