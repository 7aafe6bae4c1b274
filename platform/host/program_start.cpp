// The host programs' one start-up step, compiled into each with its own
// name, usage and summary (textpal_program passes them): keeps the
// arguments for the command tail, then answers --help and --version before
// main, so that neither reaches the DOS command line nor touches the
// terminal. A write beyond the file-size limit fails there and then, as on
// a full disk, instead of killing the program halfway through a file.
#include <signal.h>

#include "platform/host/program_arguments.h"
#include "platform/host/standard_options.h"

namespace {

const ProgramAbout About = {TEXTPAL_PROGRAM, TEXTPAL_USAGE, TEXTPAL_SUMMARY};

// glibc calls the functions of .init_array with main's own argc, argv and
// environment, in a static program too, before main.
void StartProgram(int argc, char** argv, char** /*environment*/) {
    (void)signal(SIGXFSZ, SIG_IGN);
    KeepStartArguments({argc, argv});
    AnswerStandardOption(About, argc, argv);
}

__attribute__((section(".init_array"), used)) void (*const startProgram)(int, char**, char**) = StartProgram;

}  // namespace
