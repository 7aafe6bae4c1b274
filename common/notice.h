// The product's notice, shown in every program's banner line.
#pragma once

extern const char ProgramNotice[];
