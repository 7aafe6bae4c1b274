// The keeper's resident copy, DOS only: a small INT 10h hook that writes
// the kept registers again after each BIOS call that resets them in a text
// mode, found by later runs through the DOS multiplex interrupt (INT 2Fh).
// One copy keeps both sets, each present or not.
#pragma once
#include <stdint.h>

enum KeptSet : uint8_t {
    KeptColors = 1,   // 48 bytes: red, green, blue of text colors 0..15
    KeptPalette = 2,  // 16 bytes: palette registers 0..15
};

// A copy of the keeper, named by its segment; NoKeeper when there is none.
typedef uint16_t KeeperCopy;
const KeeperCopy NoKeeper = 0;

// The copy that answers the multiplex installation check with the keeper's
// signature; NoKeeper when none does, and then freeMultiplex is the number
// (C0h..FFh, the range for user programs) a new copy would answer on: the
// first that nobody answers, 0 when all are taken.
KeeperCopy FindKeeper(uint8_t& freeMultiplex);
// Gives the resident copy the set's bytes: it keeps the set from then on
// and writes it to the adapter at once, as the loaders do (a palette
// register each; each text color's triple to the color register its
// palette register names).
void HandKeptSet(KeeperCopy copy, KeptSet set, const uint8_t* bytes);

// Makes the program's own copy resident on the multiplex number and hands
// it the set (which it writes at once): hooks INT 10h and INT 2Fh, frees
// the environment and ends the program, keeping only the copy. Only after
// the command tail has been read, since the copy's data take its place;
// standard output must be flushed before, as the program's handles are
// closed.
[[noreturn]] void StayResident(uint8_t multiplex, KeptSet set, const uint8_t* bytes);

enum KeeperRemoval : uint8_t {
    KeeperRemoved,
    KeeperVectorsTaken,   // INT 10h or INT 2Fh leads elsewhere first: nothing changed
    KeeperMemoryRefused,  // DOS refused to free its memory: nothing changed
};

// Frees the copy's memory and unhooks it, when both vectors still lead to it.
KeeperRemoval RemoveKeeper(KeeperCopy copy);
