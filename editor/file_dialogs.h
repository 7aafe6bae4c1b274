// The save (F2) and load (F3) dialogs on row 6 of the Info window.
#pragma once

// CurrentFileName := "--------", the name of no file.
void ForgetCurrentFile();
void SaveDialog();
void LoadDialog();
