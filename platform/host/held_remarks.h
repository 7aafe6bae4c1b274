#pragma once
// While an editor's screen is up, what the program says on standard error
// would scroll the screen under its own drawing when standard error is the
// terminal: it is held and said once the screen is given back.

// From now on standard error, when it is a terminal, goes to a held buffer.
void HoldRemarks();

// Standard error back where it was, with what was held said there.
void SayHeldRemarks();
