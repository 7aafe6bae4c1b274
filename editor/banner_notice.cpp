#include "editor/banner_notice.h"

const char BannerNotice[] = "Copyright (C) 2026 the textpal authors. ";
