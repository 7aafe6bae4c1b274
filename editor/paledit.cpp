// PALEDIT: tunes the sixteen palette registers, four levels per beam.
#include "editor/editor_program.h"

int main() { return RunEditor(); }
