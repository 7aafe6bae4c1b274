// Write-behind: the held state is read once, written registers are marked,
// and a flush merges only the marked ones into the state file as it is then,
// so concurrent programs never undo each other's other registers.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <errno.h>

#include "platform/host/adapter_state_file.h"
#include "platform/host/adapter_store.h"
#include "platform/host/terminal_colors.h"

namespace {

struct Held {
    bool loaded;
    bool touched;  // a register write since the last flush, changed or not
    bool anyDirty;
    bool classDirty;
    bool paletteDirty[16];
    bool dacDirty[256];
    char path[4096];
    AdapterState state;
};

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

// Creates the folders above the state file that are missing.
void MakeFolders(const char* path) {
    char folder[sizeof held.path];
    if (snprintf(folder, sizeof folder, "%s", path) >= static_cast<int>(sizeof folder)) return;
    for (char* at = folder + 1; *at != '\0'; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        mkdir(folder, 0755);
        *at = '/';
    }
}

void ClearMarks() {
    held.touched = held.anyDirty = held.classDirty = false;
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

int LockBeside(const char* path) {
    char lockPath[sizeof held.path + 8];
    if (snprintf(lockPath, sizeof lockPath, "%s.lock", path) >= static_cast<int>(sizeof lockPath)) return -1;
    int fd = open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    return fd;
}

// Also the exit handler: only a program that wrote a register shows the
// adapter on its terminal, so that a usage line or a failed file leaves
// the colors alone.
void FlushIfTouched() {
    if (!held.touched) return;
    // Without a home there is no state file: the registers live as long
    // as the process.
    if (held.path[0] == '\0') {
        ClearMarks();
        ShowAdapterColors(held.state);
        return;
    }
    if (!held.anyDirty) {
        // Nothing to write: the terminal shows the adapter as it is now,
        // also with what other programs wrote meanwhile.
        ReadAdapterFile(held.path, held.state);
        ClearMarks();
        ShowAdapterColors(held.state);
        return;
    }
    MakeFolders(held.path);
    int lock = LockBeside(held.path);
    if (lock < 0) return;
    AdapterState merged;
    ReadAdapterFile(held.path, merged);
    Merge(merged);
    bool written = WriteAdapterFile(held.path, merged);
    close(lock);
    if (!written) return;
    held.state = merged;
    ClearMarks();
    ShowAdapterColors(merged);
}

void Load() {
    if (held.loaded) return;
    held.loaded = true;
    FindPath(held.path, sizeof held.path);
    if (held.path[0] == '\0')
        PowerOnState(held.state);
    else
        ReadAdapterFile(held.path, held.state);
    // Without the exit handler the registers would live as long as the
    // process, which is all that can be done then.
    (void)atexit(FlushIfTouched);
}

}  // namespace

AdapterState& AdapterForCall() {
    Load();
    return held.state;
}

const AdapterState& HeldAdapter() { return AdapterForCall(); }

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

// The editors call it before each key: their screen shows the adapter's
// colors from the first key on, also when they have written nothing yet.
void FlushAdapter() {
    Load();
    held.touched = true;
    FlushIfTouched();
}
