// Write-behind: the held state is read once, written registers are marked,
// and a keep merges only the marked ones into the state file as it is then,
// so concurrent programs never undo each other's other registers.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/host/adapter_state_file.h"
#include "platform/host/adapter_store.h"
#include "platform/host/terminal_colors.h"

namespace {

struct Held {
    bool loaded;
    bool touched;  // a register write since the terminal last showed them, changed or not
    bool anyDirty;
    bool classDirty;
    bool paletteDirty[16];
    bool dacDirty[256];
    char path[4096];  // empty: the registers live as long as the process
    AdapterState state;
};

// How long a program's end waits for another one's lock: far beyond any
// write, short enough that a lock held on purpose cannot hang a program.
// Before the end the lock is only tried.
const long LockWaitMilliseconds = 2000;

Held held;

// TEXTPAL_ADAPTER, else $XDG_STATE_HOME/textpal/adapter, else
// ~/.local/state/textpal/adapter; empty when there is no home at all.
void FindPath(char* path, size_t size) {
    const char* named = getenv("TEXTPAL_ADAPTER");
    const char* xdg = getenv("XDG_STATE_HOME");
    const char* home = getenv("HOME");
    int length = -1;
    if (named != nullptr && named[0] != '\0')
        length = snprintf(path, size, "%s", named);
    else if (xdg != nullptr && xdg[0] == '/')
        length = snprintf(path, size, "%s/textpal/adapter", xdg);
    else if (home != nullptr && home[0] != '\0')
        length = snprintf(path, size, "%s/.local/state/textpal/adapter", home);
    if (length < 0 || static_cast<size_t>(length) >= size) path[0] = '\0';
}

// Said once on standard error; from then on this process keeps its
// registers in memory only, and painting the terminal goes on.
void CannotKeep(const char* why) {
    (void)fprintf(stderr, "%s: the adapter cannot be kept in %s: %s; its registers last until this program ends\n",
                  program_invocation_short_name, held.path, why);
    held.path[0] = '\0';
}

// Creates the folders above the state file that are missing, private as
// the XDG base directories ask. Null, or why one cannot be made.
const char* MakeFolders(const char* path) {
    char folder[sizeof held.path];
    if (snprintf(folder, sizeof folder, "%s", path) >= static_cast<int>(sizeof folder)) return strerror(ENAMETOOLONG);
    for (char* at = folder + 1; *at != '\0'; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        if (mkdir(folder, 0700) != 0 && errno != EEXIST) return strerror(errno);
        *at = '/';
    }
    return nullptr;
}

void ClearMarks() {
    held.anyDirty = held.classDirty = false;
    for (bool& mark : held.paletteDirty) mark = false;
    for (bool& mark : held.dacDirty) mark = false;
}

void Merge(AdapterState& into) {
    if (held.classDirty) into.adapterClass = held.state.adapterClass;
    for (int i = 0; i < 16; ++i)
        if (held.paletteDirty[i]) into.palette[i] = held.state.palette[i];
    for (int v = 0; v < 256; ++v)
        if (held.dacDirty[v])
            for (int beam = 0; beam < 3; ++beam) into.dac[v][beam] = held.state.dac[v][beam];
}

long MillisecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Takes the lock file beside the state file, opened without following a
// link and never a FIFO or device, waiting up to the time given. Null, or
// why not; busy when another program held it all that time.
const char* LockBeside(const char* path, long waitMilliseconds, int& fd, bool& busy) {
    busy = false;
    char lockPath[sizeof held.path + 8];
    if (snprintf(lockPath, sizeof lockPath, "%s.lock", path) >= static_cast<int>(sizeof lockPath))
        return strerror(ENAMETOOLONG);
    fd = open(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return errno == ELOOP ? "its lock file is a symbolic link" : strerror(errno);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return "its lock file is not a regular file";
    }
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    timespec pause = {0, 1000000};
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            close(fd);
            return strerror(error);
        }
        if (MillisecondsSince(start) >= waitMilliseconds) {
            close(fd);
            busy = true;
            return "another program has held its lock for over 2 seconds";
        }
        nanosleep(&pause, nullptr);
        if (pause.tv_nsec < 16000000) pause.tv_nsec *= 2;
    }
    return nullptr;
}

// Merges the marked registers into the state file under its lock; null,
// or why the state cannot be kept (busy: the lock was held all the while).
const char* Keep(long waitMilliseconds, bool& busy) {
    busy = false;
    const char* why = MakeFolders(held.path);
    int lock = -1;
    if (why == nullptr) why = LockBeside(held.path, waitMilliseconds, lock, busy);
    if (why != nullptr) return why;
    AdapterState merged;
    const StateFileCheck found = InspectAdapterFile(held.path, merged);
    if (found.kind == StateFileKind::Foreign) {
        why = found.reason;
    } else {
        Merge(merged);
        if (WriteAdapterFile(held.path, merged, &why)) held.state = merged;
    }
    close(lock);
    return why;
}

// The marked registers into the state file; false when they stay marked
// because the lock was busy.
bool KeepMarked(long waitMilliseconds) {
    bool busy = false;
    const char* why = Keep(waitMilliseconds, busy);
    if (busy && waitMilliseconds == 0) return false;
    if (why != nullptr) CannotKeep(why);
    ClearMarks();
    // What other programs wrote meanwhile is shown too.
    held.touched = true;
    return why == nullptr;
}

void Load() {
    if (held.loaded) return;
    held.loaded = true;
    FindPath(held.path, sizeof held.path);
    PowerOnState(held.state);
    if (held.path[0] != '\0') {
        const StateFileCheck found = InspectAdapterFile(held.path, held.state);
        if (found.kind == StateFileKind::Foreign) CannotKeep(found.reason);
    }
    // Without the exit handler the registers would live as long as the
    // process, which is all that can be done then.
    (void)atexit(KeepAdapterAtEnd);
}

}  // namespace

AdapterState& HeldAdapter() {
    Load();
    return held.state;
}

void NoteCall(const VideoRegisters& in, bool changed) {
    if (in.ax != 0x1000 && in.ax != 0x1010) return;
    held.touched = true;
    if (!changed) return;
    uint8_t bl = static_cast<uint8_t>(in.bx & 0xFF);
    if (in.ax == 0x1000) held.paletteDirty[bl & 0x0F] = true;
    if (in.ax == 0x1010) held.dacDirty[bl] = true;
    held.anyDirty = true;
}

void ResetAdapter() {
    Load();
    uint8_t adapterClass = held.state.adapterClass;
    PowerOnState(held.state);
    held.state.adapterClass = adapterClass;
    for (bool& mark : held.paletteDirty) mark = true;
    for (bool& mark : held.dacDirty) mark = true;
    held.anyDirty = held.touched = true;
}

void SetAdapterClass(uint8_t adapterClass) {
    Load();
    held.state.adapterClass = adapterClass;
    held.classDirty = held.anyDirty = held.touched = true;
}

void ShowWrittenRegisters() {
    if (!held.touched) return;
    held.touched = false;
    // Painting never depends on keeping the state.
    ShowAdapterColors(held.state);
}

bool AdapterUnkept() { return held.anyDirty && held.path[0] != '\0'; }

bool TryKeepAdapter() { return AdapterUnkept() && KeepMarked(0); }

void KeepAdapterAtEnd() {
    if (AdapterUnkept()) KeepMarked(LockWaitMilliseconds);
    ShowWrittenRegisters();
}

void AdapterStatePath(char* path, unsigned long size) { FindPath(path, size); }
