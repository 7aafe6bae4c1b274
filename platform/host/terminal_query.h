// Asking the terminal whether it takes OSC 4, without waiting on one that
// stays silent.
#pragma once

// The longest wait for the answers.
const int ColorQueryMilliseconds = 200;

// Sends an OSC 4 query for color 0 followed by a primary device attributes
// request on fd, a terminal, and reads the answers: true when the color's
// comes. Nearly every terminal answers the request, so one that ignores
// the query is known at its answer, not at the end of the wait. Echo and
// line editing are off for the time; the caller is in the foreground.
bool TerminalAnswersColorQuery(int fd);

// Sends query followed by a primary device attributes request on fd, a
// terminal, and reads into answers what comes until the attributes answer
// or the end of the wait; returns how many bytes came (-1 when fd is no
// terminal). Echo and line editing are off for the time; the caller is
// in the foreground.
int AskTerminal(int fd, const char* query, int milliseconds, char* answers, int size);

// Whether the bytes hold an answer to the color query, and whether they
// end with the device attributes answer (ESC [ ? ... c).
bool HoldsColorAnswer(const char* bytes, int count);
bool EndsWithAttributes(const char* bytes, int count);
