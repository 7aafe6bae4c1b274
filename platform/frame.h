// The frame: what a program that waits for keys shows before each wait,
// everything it drew and set since the last one. On DOS there is nothing
// left to do, as the screen is text memory and the registers are the
// adapter's own. On the host the presenter sends the cells that changed
// to the terminal, the terminal's colors follow the registers written, and
// the adapter's state file takes the changed registers when a burst of keys
// ends (and every half second during a long one), only when its lock is
// free at once: the program's end waits for it, a bounded time.
#pragma once

void PresentFrame();
