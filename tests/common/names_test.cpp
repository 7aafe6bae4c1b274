#include "common/names.h"

#include <gtest/gtest.h>

namespace {
TEST(Names, TheSixteenTextColorsAndNoneBeyond) {
    const char* names[16] = {"Black", "Blue",       "Green",       "Cyan",       "Red",       "Magenta",
                             "Brown", "White",      "Gray",        "Light blue", "Light green",
                             "Light cyan", "Light red", "Light magenta", "Yellow", "Light white"};
    for (uint8_t color = 0; color < 16; ++color) EXPECT_TRUE(SameText(ColorName(color), names[color]));
    EXPECT_EQ(ColorName(16).length, 0);
    EXPECT_EQ(ColorName(255).length, 0);
}

TEST(Names, AdapterClassesAndUnknownBeyondPgc) {
    const char* names[8] = {"Hercules", "CGA", "MCGA", "EGA", "VGA", "PGC", "Unknown", "Unknown"};
    for (uint8_t found = 0; found < 8; ++found) EXPECT_TRUE(SameText(AdapterClassName(found), names[found])) << int(found);
    EXPECT_TRUE(SameText(AdapterClassName(255), "Unknown"));
}
}  // namespace
