// rgbtheme_batch: runs rgbtheme's commands one after another in this one
// process, writing for each what `rgbtheme WORDS... 2>&1; printf '\036%d\n' $?`
// writes in a shell: the command's messages and output, then a record
// separator, its exit status and a newline. Standard input holds the
// commands: each word ended by a NUL, each command by an empty word (so a
// word is never empty, and may hold blanks and newlines). Exits 0 once
// every command ran, 2 when the input ends inside a command, 1 when the
// output cannot be written.
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host_programs/rgbtheme/commands.h"

int main() {
    // As rgbtheme itself: a closed pipe or a file-size limit is a failed
    // write that the command reports.
    (void)signal(SIGPIPE, SIG_IGN);
    (void)signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> words;
    std::string word;
    while (std::getline(std::cin, word, '\0')) {
        if (!word.empty()) {
            words.push_back(word);
            continue;
        }
        int status = RunRgbthemeCommand(words);
        words.clear();
        // The record after all the command wrote, standard error being
        // unbuffered and the commands' output written straight through.
        if (std::printf("\036%d\n", status) < 0 || std::fflush(stdout) != 0) {
            (void)std::fprintf(stderr, "rgbtheme_batch: standard output cannot take the records\n");
            return 1;
        }
    }
    if (!words.empty()) {
        (void)std::fprintf(stderr, "rgbtheme_batch: the input ends inside a command\n");
        return 2;
    }
    return 0;
}
