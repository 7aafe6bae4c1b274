// The controlling terminal through ncursesw: the presenter that copies the
// cell array to it, and the bytes typed on it.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "platform/host/key_decoder.h"

// Starts curses on the given streams and terminal type. Programs start it
// lazily on their own terminal; tests hand in files. False without a
// usable terminal: no entry for the type, or one that cannot move the
// cursor.
bool StartTerminal(const char* type, FILE* output, FILE* input);
// Ends curses without letting it reset the terminal's colors, which stay as
// the adapter left them.
void EndTerminal();

// Whether the editors can run here: standard input and output a terminal
// whose TERM has a terminfo entry that can address the cursor; curses
// is started on it then. When not, says why and what to do in one line on
// standard error.
bool TerminalUsable(const char* program);

// The terminal is smaller than the screen: its message shows instead.
bool TerminalTooSmall();

// Shows the cells that changed since the last call, the cursor and, on a
// terminal smaller than the screen, a message instead.
void PresentScreen();

const int TerminalTimeout = -1;
const int TerminalResized = -2;
const int TerminalClosed = -3;
// The next byte typed; waits without end for a negative timeout. Between
// two bytes it answers the caught signals: a stop suspends the program and
// a continue draws the screen anew (both then give TerminalResized), and
// the others end it with the terminal put right.
int ReadTerminalByte(int timeoutMilliseconds);

// True when a byte is typed within the time (at once for one waiting), or
// the terminal is gone, without taking it: the next ReadTerminalByte does.
// A caught signal or a new size meanwhile is answered as a read answers
// it, and the wait goes on.
bool TerminalByteWithin(int timeoutMilliseconds);

// The terminal's own sequences for the keypad's + and -, when its terminfo
// entry names them.
const KeySequence* TerminalKeySequences(uint8_t& count);

void RingTerminalBell();
