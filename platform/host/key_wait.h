// The host keyboard's look ahead, for the frame: whether a key is already
// typed or comes within the time (or the terminal is gone); a signal or a
// new size meanwhile is answered on the way, as the key read would.
#pragma once

bool KeyArrivesWithin(int milliseconds);
