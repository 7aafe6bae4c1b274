// What a program that takes the whole screen and keyboard (the editors)
// puts in force as it starts. On DOS: its own message box for a critical
// error (space retries, Esc or Ctrl-Break gives up), and Ctrl-Break
// noticed by DOS ignored. On the host, whose file calls report their errors
// directly: no usable terminal, or too few free file descriptors for what
// it holds at once, stops it at once, the terminal's signals are caught,
// and its files are regular files only, so that no open waits with the
// keyboard raw.
#pragma once

void StartScreenProgram();
