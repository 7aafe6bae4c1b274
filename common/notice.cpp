#include "common/notice.h"

// 39 characters: with the blank the editors' banners end with, their banner
// texts come to 70 and 72 characters, five and four blocks on each side.
const char ProgramNotice[] = "Copyright (C) 2026 the textpal authors.";
