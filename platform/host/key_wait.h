// The host keyboard's look ahead, for the frame: whether a key is already
// typed (or comes within the time), or the terminal has news for the key
// read (a caught signal, a new size, its end).
#pragma once

bool KeyArrivesWithin(int milliseconds);
