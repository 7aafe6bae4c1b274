// The editors' start on the host, where the toolkit installs its handlers:
// without a usable terminal or the file descriptors they need they stop at
// once, touching nothing, and the signals that would leave the terminal in
// the editor's modes are caught; their files are regular files only.
// Alone in its file so that tests without a terminal link their own.
#include <errno.h>
#include <unistd.h>

#include "platform/critical_error_handler.h"
#include "platform/host/editor_files.h"
#include "platform/host/free_descriptors.h"
#include "platform/host/terminal.h"
#include "platform/host/terminal_signals.h"

void InstallCriticalErrorHandler() {
    if (!EnoughFreeDescriptors(program_invocation_short_name) || !TerminalUsable(program_invocation_short_name))
        _exit(1);
    CatchTerminalSignals();
    // No DOS asks about a failed file here; what the editors must not meet
    // is a file that waits.
    OpenRegularFilesOnly();
}
