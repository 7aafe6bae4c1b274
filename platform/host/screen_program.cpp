// Alone in its file so that tests without a terminal link their own.
#include "platform/screen_program.h"

#include <errno.h>
#include <unistd.h>

#include "platform/host/free_descriptors.h"
#include "platform/host/regular_files_only.h"
#include "platform/host/terminal.h"
#include "platform/host/terminal_signals.h"

// The descriptors come first: the signals' pipe and curses take some. The
// signals are caught before curses starts on the terminal: curses takes
// only those still at their default.
void StartScreenProgram() {
    if (!EnoughFreeDescriptors(program_invocation_short_name)) _exit(1);
    CatchTerminalSignals();
    if (!TerminalUsable(program_invocation_short_name)) _exit(1);
    OpenRegularFilesOnly();
}
