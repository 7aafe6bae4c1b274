#include "tests/fuzz/fuzz_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

void Fail(const char* what) {
    (void)fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}

namespace {
char folder[64] = "";

// The scratch folder goes with the process, unless a failure keeps it.
void RemoveScratch() {
    DIR* listing = opendir(folder);
    if (listing == nullptr) return;
    while (struct dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        char path[sizeof folder + 256];
        if (snprintf(path, sizeof path, "%s/%s", folder, entry->d_name) < static_cast<int>(sizeof path))
            (void)unlink(path);
    }
    (void)closedir(listing);
    (void)rmdir(folder);
}
}  // namespace

Text ScratchFile(const char* name) {
    if (folder[0] == '\0') {
        memcpy(folder, "/tmp/textpal-fuzz-XXXXXX", sizeof "/tmp/textpal-fuzz-XXXXXX");
        if (mkdtemp(folder) == nullptr) Fail("no scratch folder");
        if (atexit(RemoveScratch) != 0) Fail("cannot arrange the scratch folder's removal");
    }
    Text text = TextOf(folder);
    AppendChar(text, '/');
    Append(text, name);
    return text;
}

namespace {
void CString(const Text& text, char* out) {
    memcpy(out, text.chars, text.length);
    out[text.length] = '\0';
}
}  // namespace

void PutFile(const Text& name, const uint8_t* data, size_t size) {
    char path[256];
    CString(name, path);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) Fail("cannot create the input file");
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) Fail("cannot write the input file");
    close(fd);
}

size_t GetFile(const Text& name, uint8_t* data, size_t capacity) {
    char path[256];
    CString(name, path);
    int fd = open(path, O_RDONLY);
    if (fd < 0) Fail("cannot open a written file");
    size_t total = 0;
    uint8_t chunk[256];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i, ++total)
            if (total < capacity) data[total] = chunk[i];
    }
    close(fd);
    return total;
}

void CheckRead(const uint8_t* data, size_t size, uint8_t header, const uint8_t* before,
               const uint8_t* after, uint8_t count, const FileResult& result) {
    const size_t whole = static_cast<size_t>(count) + 1;
    if (size == 0) {
        if (result.error != 100 || result.step != StepRead || result.position != 0 || result.badHeader)
            Fail("an empty file is not error 100 at the header's read");
        if (!FileRejected(result)) Fail("an empty file is not rejected");
    } else if (data[0] != header) {
        if (!result.badHeader || result.error != 0) Fail("a wrong header is not reported as one");
        if (!FileRejected(result)) Fail("a wrong header is not rejected");
    } else if (size < whole) {
        if (result.error != 100 || result.step != StepRead || result.position != size || result.badHeader)
            Fail("a short file is not error 100 at the offset that ran out");
        if (FileRejected(result)) Fail("a short file with a good header is rejected");
    } else if (result.error != 0 || result.badHeader || result.step != StepNone) {
        Fail("a whole file is not read without failure");
    }
    const bool headerGood = size > 0 && data[0] == header;
    for (uint8_t i = 0; i < count; ++i) {
        const bool read = headerGood && static_cast<size_t>(i) + 1 < size;
        const uint8_t expected = read ? data[i + 1] : before[i];
        if (after[i] != expected) Fail(read ? "a value byte read is not the file's" : "a value without a byte changed");
    }
}

void CheckRoundTrip(const uint8_t* data, const Text& written, uint8_t count, const FileResult& result) {
    if (result.error != 0 || result.badHeader) Fail("writing a set back failed");
    uint8_t content[257];
    const size_t size = GetFile(written, content, sizeof content);
    if (size != static_cast<size_t>(count) + 1 || memcmp(content, data, size) != 0)
        Fail("the file written back differs from the one read");
}
