// The notice that ends both editors' banner lines: 40 characters, the last
// one a blank.
#pragma once

extern const char BannerNotice[];
