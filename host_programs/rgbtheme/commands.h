// rgbtheme's commands behind one call, for the program and for a test tool
// that runs many of them in one process: each call starts afresh, as a
// process of its own would (nothing is kept from one call to the next).
#pragma once
#include <string>
#include <vector>

// How rgbtheme is called, which a wrong command line is answered with and
// --help begins with.
extern const char* const RgbthemeUsage;

// Runs the command the words name (the command line after the program's
// name: import, export, capture or check and their arguments), writing what
// it says to standard output and standard error; returns the exit status:
// 0 done, 1 an input or output refused, 2 a wrong command line.
int RunRgbthemeCommand(const std::vector<std::string>& words);
