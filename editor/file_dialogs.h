// The save (F2) and load (F3) dialogs on row 6 of the Info window. Each
// takes the register file in hand, which it changes as the user saves or
// loads; the caller draws the Info window again after it.
#pragma once
#include "base/text.h"

// Makes fileName the name of no file, "--------".
void ForgetFile(Text& fileName);
void SaveDialog(Text& fileName);
void LoadDialog(Text& fileName);
