// The initc (initialize_color) and colors (max_colors) capabilities of a
// terminal's compiled terminfo entry, found where ncurses looks for it,
// read without ncurses so that the command-line programs stay small and
// quick to start.
#pragma once
#include <stddef.h>

enum class EntryLookup { NoEntry, NoInitc, HasInitc };

// Copies the capability's text into initc (cut to fit) when the entry has it.
EntryLookup FindInitc(const char* term, char* initc, size_t size);

// The entry that curses loaded for term, which FindInitc then answers from
// instead of reading the file again: its initc, or null when it has none.
void KnowEntryInitc(const char* term, const char* initc);

// The entry's number of colors: 0 when it names none, -1 without an entry.
// A name with a slash is no entry.
int FindColors(const char* term);
