// Directory search in DOS terms for the file picker. DOS: find first/next;
// host: the directory read with DOS wildcard rules, case-insensitive.
#pragma once
#include <stdint.h>

#include "base/dos_attributes.h"
#include "base/text.h"

struct DirectoryEntry {
    Text name;          // the name only, without its directory
    uint8_t attribute;  // DOS attribute bits
};

// Starts a search of mask (a path whose last part may hold * and ?) for
// entries whose attributes are within the given ones (normal files always
// match, directories only with AttributeDirectory). False when nothing is
// found. On the host the read-only bit is reported only when asked for
// with AttributeReadOnly.
bool FindFirst(const Text& mask, uint8_t attributes, DirectoryEntry& entry);
bool FindNext(DirectoryEntry& entry);
// The same search for a listing, except that AttributeDirectory finds every
// subdirectory whatever the mask; one pass over the directory where the
// platform allows.
bool ListFirst(const Text& mask, uint8_t attributes, DirectoryEntry& entry);
bool ListNext(DirectoryEntry& entry);

// Static storage for the file picker's listing, sized for the target: room
// entries, each a record of recordSize bytes (two bytes and the longest name
// the platform gives), and room record numbers to order them.
struct ListingStorage {
    uint16_t room;
    uint16_t recordSize;
    char* records;
    uint16_t* order;
};
extern const ListingStorage ListingStore;
// True when the path names a directory that exists, the root included.
bool DirectoryExists(const Text& path);
// The full form of a path: drive (on DOS) and directory from the current
// ones, "." and ".." resolved. False when it does not fit a text (or the
// current folder cannot be told): never a name cut into another.
bool ExpandPath(const Text& path, Text& full);

// How the picker shows what may not fit, where names run long: on the host
// a name wider than its column (at least 2) keeps its start and its end
// around the mark », the end getting most of the room, and never looks
// like a neighbour (the name listed before or after it; empty for none)
// where the width leaves a way to tell them apart; a folder in a title
// with room characters for it that does not fit is its end after the mark
// «. On DOS every name fits (8.3) and a folder is whole: the frame cuts
// the title as it cuts any other.
Text ShownName(const Text& name, const Text& before, const Text& after, uint8_t width);
Text ShownFolder(const Text& folder, uint8_t room);
