// RGBEDIT: tunes the color registers behind the sixteen text colors.
#include "editor/editor_program.h"

int main() { return RunEditor(); }
