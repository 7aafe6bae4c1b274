// What the picker shows of names and folders too long for it: a name cut
// to its column's width around the mark, its end kept, never shown alike
// with a neighbour where the width leaves a way to tell them apart; a
// folder's end after a mark.
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/text_string.h"

namespace {

const uint8_t Width = 13;

std::string Cut(const std::string& name, const std::string& before = "", const std::string& after = "") {
    return StringOf(ShownName(TextOf(name), TextOf(before), TextOf(after), Width));
}

TEST(ShownName, ANameThatFitsIsWholeAndAWiderOneKeepsItsStartAndEnd) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"night.vga", "night.vga"},
        {"thirteen-.vga", "thirteen-.vga"},
        {"fourteen--.vga", "four\xAF" "en--.vga"},
        {"catppuccin-mocha.vga", "catp\xAF" "ocha.vga"},
        {"a-folder-whose-name-alone-is-longer-than-the-field", "a-fo\xAF" "he-field"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cut(c.name), c.shown) << c.name;
}

// Sorted lists as the picker shows them: each name beside the next one
// must look different, and each cut one is as wide as the column.
TEST(ShownName, NeighboursLookDifferent) {
    const std::vector<std::vector<std::string>> lists = {
        {"catppuccin-frappe.vga", "catppuccin-latte.vga", "catppuccin-macchiato.vga", "catppuccin-mocha.vga"},
        // Alike at both ends, apart in the middle.
        {"theme-01-dark-blue.vga", "theme-02-dark-blue.vga", "theme-03-dark-blue.vga"},
        {"sunset-palette-variant-0000.vga", "sunset-palette-variant-0001.vga", "sunset-palette-variant-0002.vga"},
        // Apart at the end for one neighbour and at the start for the other.
        {"solarized-dark-high.vga", "solarized-dark-low.vga", "solarized-light-low.vga"},
        {"short.vga", "short-but-then-much-longer.vga", "short-but-then-much-longer.vgb"},
    };
    for (const std::vector<std::string>& names : lists) {
        std::vector<std::string> shown;
        for (size_t i = 0; i < names.size(); ++i)
            shown.push_back(Cut(names[i], i > 0 ? names[i - 1] : "", i + 1 < names.size() ? names[i + 1] : ""));
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i] + " shown as " + shown[i]);
            EXPECT_EQ(shown[i].size(), std::min<size_t>(names[i].size(), Width));
            if (i > 0) {
                EXPECT_NE(shown[i], shown[i - 1]) << "looks like " << names[i - 1];
            }
        }
    }
}

TEST(ShownName, NeighboursAlikeOverTheWholeWidthKeepTheUsualCut) {
    const std::string a = "same-start-and-a-long-middle-1-and-the-same-end.vga";
    const std::string b = "same-start-and-a-long-middle-2-and-the-same-end.vga";
    EXPECT_EQ(Cut(a, "", b), "same\xAF" "-end.vga");
    EXPECT_EQ(Cut(b, a, ""), "same\xAF" "-end.vga");
}

TEST(ShownFolder, AFolderThatDoesNotFitIsItsEndAfterTheMark) {
    struct Case {
        const char* folder;
        uint8_t room;
        const char* shown;
    };
    const Case cases[] = {
        {"/tmp/", 5, "/tmp/"},
        {"/tmp/kdchpzghhvxvywgkgdkj/", 12, "\xAE" "xvywgkgdkj/"},
        {"/tmp/kdchpzghhvxvywgkgdkj/", 1, "\xAE"},
        {"/tmp/kdchpzghhvxvywgkgdkj/", 0, "\xAE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringOf(ShownFolder(TextOf(c.folder), c.room)), c.shown) << c.folder << " in " << int(c.room);
    }
}

}  // namespace
