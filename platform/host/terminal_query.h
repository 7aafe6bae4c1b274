// Asking the terminal, fenced by a device attributes request: nearly every
// terminal answers that request, and in the order asked, so its answer
// marks the end of the others. A terminal that ignores a question is known
// at once, and every answer is read whole, so none is left over for the
// keys or the shell.
#pragma once

// The longest wait for the attributes answer when painting: a terminal
// answers at once, one behind a slow link within this; only a terminal
// that answers nothing costs the whole wait.
const int ColorQueryMilliseconds = 1000;
// The most bytes read before the attributes answer, beyond which the
// terminal is taken as flooding the input and not read further.
const int AnswerReadLimit = 65536;

// Sends the query and the attributes request on fd, a terminal, and reads
// until the attributes answer has come or the wait is over: the first
// size bytes are kept in answers. Returns how many were kept, -1 when fd
// is no terminal. Echo and line editing are off for the time; the caller
// is in the foreground.
int AskTerminal(int fd, const char* query, int milliseconds, char* answers, int size);

// Asks for color 0: true when its answer comes.
bool TerminalAnswersColorQuery(int fd);

// Whether the bytes hold an answer to a color query, and whether they end
// with the device attributes answer (ESC [ ? ... c).
bool HoldsColorAnswer(const char* bytes, int count);
bool EndsWithAttributes(const char* bytes, int count);

// The attributes answer found byte by byte across any number of reads.
struct AttributesScan {
    int state;
};
// Takes the next byte; true when it ends the attributes answer.
bool ScanAttributes(AttributesScan& scan, char byte);
