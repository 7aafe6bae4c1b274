// "--help" and "--version" for the host programs.
#include "platform/host/standard_options.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Help lines stay within an 80-column terminal.
constexpr size_t HelpWidth = 79;

bool LoneArgument(int argc, char** argv, const char* option) {
    return argc == 2 && strcmp(argv[1], option) == 0;
}

// Prints text broken at blanks into lines of at most HelpWidth columns.
void PrintWrapped(const char* text) {
    while (*text != '\0') {
        size_t length = strlen(text);
        size_t cut = length;
        if (length > HelpWidth) {
            cut = HelpWidth;
            while (cut > 0 && text[cut] != ' ') --cut;
            if (cut == 0) cut = HelpWidth;
        }
        (void)printf("%.*s\n", static_cast<int>(cut), text);
        text += cut;
        while (*text == ' ') ++text;
    }
}

}  // namespace

void EndAfterOutput(const char* name) {
    // A text that never reached its reader is a failure, not a success.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        (void)fprintf(stderr, "%s: standard output: %s\n", name, strerror(errno));
        exit(1);
    }
    exit(0);
}

void AnswerVersion(const char* name) {
    (void)printf(
        "%s (textpal) %s\n"
        "Copyright (C) 2026 the textpal authors.\n"
        "License MIT: <https://opensource.org/license/mit>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        name, TEXTPAL_VERSION);
    EndAfterOutput(name);
}

void AnswerStandardOption(const ProgramAbout& about, int argc, char** argv) {
    if (LoneArgument(argc, argv, "--version")) AnswerVersion(about.name);
    if (LoneArgument(argc, argv, "--help")) {
        (void)printf("Usage: %s%s%s\n", about.name, about.usage[0] != '\0' ? " " : "", about.usage);
        PrintWrapped(about.summary);
        (void)printf(
            "\n"
            "  %s --help     show this help and exit\n"
            "  %s --version  show the version and exit\n"
            "\n"
            "The whole manual: man %s\n",
            about.name, about.name, about.name);
        EndAfterOutput(about.name);
    }
}
