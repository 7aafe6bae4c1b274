#include "tests/fuzz/fuzz_platform.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/dos_attributes.h"
#include "base/key_codes.h"
#include "platform/directory.h"
#include "platform/display.h"
#include "platform/dos_files.h"
#include "platform/frame.h"
#include "platform/host/absolute_path.h"
#include "platform/host/dos_wildcard.h"
#include "platform/keyboard.h"
#include "platform/screen_program.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "tests/support/recorded_bios.h"

void Fail(const char* what) {
    (void)fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}

// ------------------------------------------------------------------ keys

namespace {
// What a user can press in the editors and their dialogs; a byte of the
// input picks one, or a byte from F0h up takes the next two as a raw code.
const uint16_t Keys[] = {
    RightKey, LeftKey, UpKey, DownKey,
    GrayPlusKey, GrayMinusKey, GrayPlusKey, GrayMinusKey,  // twice as likely
    F5Key, F2Key, F3Key, EscKey,
    EnterKey, BackspaceKey, DeleteKey, HomeKey,
    EndKey, PageUpKey, PageDownKey, TabKey,
    0x1E61, 0x2F56, 0x342E, 0x092A,  // a V . *
    0x0231, SpaceKey, 0x352F, MainMinusKey,  // 1 and /
    MainPlusKey, CtrlBreakKey, 0x2E03, 0x1265,  // Ctrl-C, e
    0x2F76, F5Key, 0x1F73, EscKey,  // v, s
};
const size_t KeyCount = sizeof Keys / sizeof Keys[0];
// Esc after Esc once the input is used up: enough to leave any dialog and
// then the editor.
const uint32_t EscapesAllowed = 64;

struct KeySource {
    const uint8_t* data;
    size_t size;
    size_t at;
    uint32_t handedOut;
    uint32_t escapes;
    KeyHook hook;
    bool framed;  // a frame since the last key read
};
KeySource keys;
}  // namespace

void StartKeys(const uint8_t* data, size_t size, KeyHook hook) {
    keys.data = data;
    keys.size = size;
    keys.at = 0;
    keys.handedOut = 0;
    keys.escapes = 0;
    keys.hook = hook;
    keys.framed = false;
}

uint32_t KeysHandedOut() { return keys.handedOut; }

// Every wait for a key follows a frame, or the user would wait on a screen
// not yet shown.
void PresentFrame() { keys.framed = true; }

uint16_t ReadKey() {
    if (!keys.framed) Fail("a key read without a frame before it");
    keys.framed = false;
    if (keys.hook != nullptr) keys.hook();
    ++keys.handedOut;
    if (keys.at >= keys.size) {
        if (++keys.escapes > EscapesAllowed) Fail("the editor does not end after Esc upon Esc");
        return EscKey;
    }
    const uint8_t pick = keys.data[keys.at++];
    if (pick >= 0xF0 && keys.at + 2 <= keys.size) {
        const uint16_t code = static_cast<uint16_t>(keys.data[keys.at] << 8 | keys.data[keys.at + 1]);
        keys.at += 2;
        return code;
    }
    return Keys[pick % KeyCount];
}

// ---------------------------------------------------- screen, sound, class

namespace {
uint16_t cells[ScreenRows][ScreenColumns];
}

void PutCell(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute) {
    if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns)
        Fail("a write outside the 80 x 25 screen");
    cells[row - 1][column - 1] = static_cast<uint16_t>(attribute << 8 | character);
}

uint16_t GetCell(uint8_t row, uint8_t column) {
    if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) return 0;
    return cells[row - 1][column - 1];
}

void SoundOn(uint16_t) {}
void SoundOff() {}
void WaitMilliseconds(uint16_t) {}

uint8_t DetectAdapterClass() { return RecordedAdapter().adapterClass; }
// The editors' start that claims the terminal: these runs have none.
void StartScreenProgram() {}

// ------------------------------------------------------------------ disk

namespace {
const size_t MaxNodes = 16;
const size_t MaxFileSize = 512;
const FileHandle FirstHandle = 5;
const size_t MaxHandles = 4;

struct Node {
    bool used;
    bool directory;
    bool readOnly;
    char name[256];  // full name
    uint8_t bytes[MaxFileSize];
    size_t size;
};

struct OpenFile {
    bool used;
    size_t node;
    size_t position;
    bool created;
};

struct Disk {
    Node nodes[MaxNodes];
    OpenFile handles[MaxHandles];
    size_t capacity;
    bool closedWrite;
    size_t closedNode;
};
Disk disk;

const char CurrentFolder[] = "/fuzz";

void CString(const Text& text, char* out) {
    memcpy(out, text.chars, text.length);
    out[text.length] = '\0';
}

Node* Find(const char* full) {
    for (Node& node : disk.nodes)
        if (node.used && strcmp(node.name, full) == 0) return &node;
    return nullptr;
}

// The folder part of a full name, "/" for the top.
void Parent(const char* full, char* parent) {
    const char* slash = strrchr(full, '/');
    size_t length = slash == nullptr || slash == full ? 1 : static_cast<size_t>(slash - full);
    memcpy(parent, full, length);
    parent[length] = '\0';
}

bool FolderExists(const char* full) {
    const Node* node = Find(full);
    return node != nullptr && node->directory;
}

Node* Add(const char* full, bool directory) {
    for (Node& node : disk.nodes)
        if (!node.used) {
            memset(&node, 0, sizeof node);
            node.used = true;
            node.directory = directory;
            const size_t length = strnlen(full, sizeof node.name - 1);
            memcpy(node.name, full, length);
            return &node;
        }
    return nullptr;
}

void FullName(const Text& name, char* full) {
    Text expanded;
    ExpandPath(name, expanded);
    CString(expanded, full);
}

OpenFile* HandleOf(FileHandle handle) {
    if (handle < FirstHandle || handle >= FirstHandle + MaxHandles) return nullptr;
    OpenFile& file = disk.handles[handle - FirstHandle];
    return file.used ? &file : nullptr;
}

uint8_t OpenNode(Node* node, bool created, FileHandle& handle) {
    for (size_t i = 0; i < MaxHandles; ++i)
        if (!disk.handles[i].used) {
            disk.handles[i] = {true, static_cast<size_t>(node - disk.nodes), 0, created};
            handle = static_cast<FileHandle>(FirstHandle + i);
            return 0;
        }
    return 4;
}
}  // namespace

void ResetDisk(const DiskFile* files, size_t count, size_t capacity) {
    memset(&disk, 0, sizeof disk);
    disk.capacity = capacity;
    Add("/", true);
    Add("/fuzz", true);
    Add("/fuzz/sub", true);
    for (size_t i = 0; i < count; ++i) {
        Node* node = Add(files[i].name, false);
        if (node == nullptr) Fail("the disk has no room for the files given");
        node->size = files[i].size < MaxFileSize ? files[i].size : MaxFileSize;
        memcpy(node->bytes, files[i].bytes, node->size);
        node->readOnly = files[i].readOnly;
    }
}

bool TakeClosedWrite(Text& name, const uint8_t*& bytes, size_t& size) {
    if (!disk.closedWrite) return false;
    disk.closedWrite = false;
    const Node& node = disk.nodes[disk.closedNode];
    name = TextOf(node.name);
    bytes = node.bytes;
    size = node.size;
    return true;
}

uint8_t DosOpen(const Text& name, FileHandle& handle) {
    char full[256];
    FullName(name, full);
    Node* node = Find(full);
    char parent[256];
    Parent(full, parent);
    if (node == nullptr) return FolderExists(parent) ? 2 : 3;
    if (node->directory || node->readOnly) return 5;
    return OpenNode(node, false, handle);
}

uint8_t DosCreate(const Text& name, FileHandle& handle) {
    char full[256];
    FullName(name, full);
    Node* node = Find(full);
    if (node == nullptr) {
        char parent[256];
        Parent(full, parent);
        if (!FolderExists(parent)) return 3;
        node = Add(full, false);
        if (node == nullptr) return 5;
    } else if (node->directory || node->readOnly) {
        return 5;
    }
    node->size = 0;
    return OpenNode(node, true, handle);
}

uint8_t DosRead(FileHandle handle, void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* file = HandleOf(handle);
    if (file == nullptr) return 6;
    const Node& node = disk.nodes[file->node];
    while (done < count && file->position < node.size)
        static_cast<uint8_t*>(buffer)[done++] = node.bytes[file->position++];
    return 0;
}

uint8_t DosWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* file = HandleOf(handle);
    if (file == nullptr) return 6;
    Node& node = disk.nodes[file->node];
    while (done < count && disk.capacity > 0 && file->position < MaxFileSize) {
        node.bytes[file->position++] = static_cast<const uint8_t*>(buffer)[done++];
        if (file->position > node.size) {
            node.size = file->position;
            --disk.capacity;
        }
    }
    return 0;
}

uint8_t DosClose(FileHandle handle) {
    OpenFile* file = HandleOf(handle);
    if (file == nullptr) return 6;
    if (file->created) {
        disk.closedWrite = true;
        disk.closedNode = file->node;
    }
    file->used = false;
    return 0;
}

uint8_t DosDelete(const Text& name) {
    char full[256];
    FullName(name, full);
    Node* node = Find(full);
    if (node == nullptr) return 2;
    if (node->directory || node->readOnly) return 5;
    node->used = false;
    return 0;
}

bool DosIsDevice(FileHandle) { return false; }

// ------------------------------------------------------------- directory

namespace {
struct Search {
    char folder[256];
    Text pattern;
    uint8_t attributes;
    bool everyDirectory;  // a listing: subdirectories whatever the pattern
    int next;  // -2 ".", -1 "..", then the node index
};
Search search;

bool InFolder(const Node& node, const char* folder) {
    if (strcmp(node.name, "/") == 0) return false;
    char parent[256];
    Parent(node.name, parent);
    return strcmp(parent, folder) == 0;
}

bool Start(const Text& mask, uint8_t attributes, bool everyDirectory) {
    Text folder = TextOf("");
    uint8_t slash = mask.length;
    for (uint8_t i = 0; i < mask.length; ++i)
        if (mask.chars[i] == '/') slash = i;
    search.pattern = TextOf("");
    if (slash == mask.length) {
        folder = TextOf(CurrentFolder);
        search.pattern = mask;
    } else {
        for (uint8_t i = 0; i <= slash; ++i) AppendChar(folder, mask.chars[i]);
        for (uint8_t i = static_cast<uint8_t>(slash + 1); i < mask.length; ++i)
            AppendChar(search.pattern, mask.chars[i]);
    }
    FullName(folder, search.folder);
    search.attributes = attributes;
    search.everyDirectory = everyDirectory;
    search.next = strcmp(search.folder, "/") == 0 ? 0 : -2;
    return FolderExists(search.folder);
}

// Less room than the disk has nodes, so that the fuzzers reach the cut too.
const uint16_t ListingRoom = 8;
const uint16_t ListingRecordSize = 2 + 255;
char listingRecords[ListingRoom * ListingRecordSize];
uint16_t listingOrder[ListingRoom];
}  // namespace

const ListingStorage ListingStore = {ListingRoom, ListingRecordSize, listingRecords, listingOrder};

bool FindFirst(const Text& mask, uint8_t attributes, DirectoryEntry& entry) {
    return Start(mask, attributes, false) && FindNext(entry);
}

bool ListFirst(const Text& mask, uint8_t attributes, DirectoryEntry& entry) {
    return Start(mask, attributes, true) && FindNext(entry);
}

bool ListNext(DirectoryEntry& entry) { return FindNext(entry); }

bool FindNext(DirectoryEntry& entry) {
    while (search.next < static_cast<int>(MaxNodes)) {
        const int at = search.next++;
        Text name;
        bool directory;
        if (at < 0) {
            name = TextOf(at == -2 ? "." : "..");
            directory = true;
        } else {
            const Node& node = disk.nodes[at];
            if (!node.used || !InFolder(node, search.folder)) continue;
            name = TextOf(strrchr(node.name, '/') + 1);
            directory = node.directory;
            entry.attribute = node.readOnly ? AttributeArchive | AttributeReadOnly : AttributeArchive;
        }
        if (!MatchesDosMask(name, search.pattern) && !(directory && search.everyDirectory)) continue;
        if (directory) {
            if ((search.attributes & AttributeDirectory) == 0) continue;
            entry.attribute = AttributeDirectory;
        }
        entry.name = name;
        return true;
    }
    return false;
}

bool DirectoryExists(const Text& path) {
    char full[256];
    FullName(path, full);
    return FolderExists(full);
}

bool ExpandPath(const Text& path, Text& full) { return AbsolutePath(CurrentFolder, path, full); }
