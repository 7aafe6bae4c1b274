// The two options every host program answers as Linux users expect, before
// the program sees its DOS command line: "--help" and "--version", each only
// as the one and only argument; anything else keeps its DOS meaning.
#pragma once

struct ProgramAbout {
    const char* name;     // as installed, e.g. "rgbset"
    const char* usage;    // the arguments after the name
    const char* summary;  // what the program does, in a sentence
};

// Prints the help or the version and exits (0, or 1 with the program's name
// and the reason on standard error when standard output cannot take it)
// when argv is exactly { name, "--help" } or { name, "--version" }; returns
// otherwise.
void AnswerStandardOption(const ProgramAbout& about, int argc, char** argv);

// The --version text of the named program: its version, the copyright and
// the license, GNU style. Exits as above.
[[noreturn]] void AnswerVersion(const char* name);

// Exits after the text written to standard output: 0, or 1 with the
// program's name and the reason when it did not all reach its reader.
[[noreturn]] void EndAfterOutput(const char* name);
