#include "toolkit/file_picker.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scripted_keys.h"
#include "tests/toolkit/screen_reading.h"
#include "toolkit/frame.h"

namespace {
const uint16_t Enter = 0x1C0D, Esc = 0x011B, Up = 0x4800, Down = 0x5000, Right = 0x4D00, Left = 0x4B00,
               Home = 0x4700, End = 0x4F00, PageDown = 0x5100, PageUp = 0x4900;
const PickerColors Colors = {{0x70, 0x71, 0x7E, 0x30, 0x71, 0x31, 0x78}};

std::string Str(const Text& text) { return std::string(text.chars, text.length); }

// A small tree: two color files (one in capitals), a text file, two
// subdirectories, one of them with a color file of its own.
class FilePicker : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pickXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        Touch("night.vga");
        Touch("DAY.VGA");
        Touch("notes.txt");
        mkdir((root + "/sub").c_str(), 0755);
        mkdir((root + "/Other").c_str(), 0755);
        Touch("sub/deep.vga");
        ClearCells();
        PutCell(12, 20, 'Z', 0x4E);
        before = Cells();
        savedSet = CurrentFrameSet;
    }
    void TearDown() override {
        EXPECT_FALSE(ScriptRanOut());
        CurrentFrameSet = savedSet;
        std::filesystem::remove_all(root);
    }
    void Touch(const std::string& name) {
        FILE* file = fopen((root + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fclose(file), 0);
    }
    std::vector<uint16_t> Cells() {
        std::vector<uint16_t> cells;
        for (uint8_t row = 1; row <= ScreenRows; ++row)
            for (uint8_t column = 1; column <= ScreenColumns; ++column) cells.push_back(GetCell(row, column));
        return cells;
    }
    uint8_t Pick(const std::string& mask, uint8_t attributes, Text& name) {
        return PickFile(TextOf(mask.c_str()), attributes, 10, 10, 20, 3, Colors, name);
    }
    // The name shown in a cell of the window at (10, 10), three columns.
    std::string Shown(uint8_t line, uint8_t column) {
        std::string cell = CharsAt(static_cast<uint8_t>(11 + line), static_cast<uint8_t>(11 + 15 * column), 15);
        const size_t last = cell.find_last_not_of(' ');
        return last == std::string::npos ? "" : cell.substr(1, last);
    }
    uint8_t ShownAttribute(uint8_t line, uint8_t column) {
        return AttributeAt(static_cast<uint8_t>(11 + line), static_cast<uint8_t>(11 + 15 * column));
    }
    std::string root;
    std::vector<uint16_t> before;
    FrameSet savedSet;
};

TEST_F(FilePicker, ListsParentSubdirectoriesAndMatchingFilesThenPicksAFile) {
    Text name = TextOf("old");
    std::vector<std::string> shown;
    std::vector<uint8_t> attributes;
    WhenKeyRead([&] {
        if (!shown.empty()) return;
        for (uint8_t i = 0; i < 6; ++i) {
            shown.push_back(Shown(i / 3, i % 3));
            attributes.push_back(ShownAttribute(i / 3, i % 3));
        }
        EXPECT_EQ(CharAt(10, 10), CurrentFrameSet.chars[0]);
        EXPECT_EQ(CharAt(10, 56), CurrentFrameSet.chars[2]);
        EXPECT_EQ(CharAt(13, 10), CurrentFrameSet.chars[1]);
        EXPECT_EQ(CharAt(13, 56), CurrentFrameSet.chars[3]);
        EXPECT_EQ(AttributeAt(10, 10), 0x71);
        const std::string title = " " + root + "/*.vga ";
        EXPECT_EQ(CharsAt(10, static_cast<uint8_t>(10 + (47 - title.size()) / 2), static_cast<uint8_t>(title.size())),
                  title);
        EXPECT_EQ(AttributeAt(10, static_cast<uint8_t>(10 + (47 - title.size()) / 2)), 0x7E);
        EXPECT_EQ(CharAt(14, 10), ' ') << "the window ends after the last line of names";
    });
    ScriptKeys({Down, Enter});
    EXPECT_EQ(Pick(root + "/*.vga", 63, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"..", "Other", "sub", "DAY.VGA", "night.vga", ""};
    EXPECT_EQ(shown, expected);
    const std::vector<uint8_t> expectedAttributes = {0x31, 0x71, 0x71, 0x70, 0x70, 0x70};
    EXPECT_EQ(attributes, expectedAttributes);
    EXPECT_EQ(Str(name), root + "/DAY.VGA");
    EXPECT_EQ(Cells(), before) << "the screen under the window is restored";
    EXPECT_EQ(memcmp(&CurrentFrameSet, &savedSet, sizeof savedSet), 0);
}

TEST_F(FilePicker, HighlightColors) {
    Text name;
    std::vector<uint8_t> seen;
    WhenKeyRead([&] { seen.push_back(ShownAttribute(1, 1)); });
    ScriptKeys({End, Left, Esc});
    Pick(root + "/*.vga", 63, name);
    WhenKeyRead(nullptr);
    const std::vector<uint8_t> expected = {0x70, 0x30, 0x70};
    EXPECT_EQ(seen, expected);
}

TEST_F(FilePicker, IntoASubdirectoryAndBack) {
    Text name;
    std::vector<std::string> titles;
    WhenKeyRead([&] { titles.push_back(Shown(0, 1)); });
    // sub, then its "..", then the last entry of the first directory.
    ScriptKeys({Right, Right, Enter, Enter, End, Enter});
    EXPECT_EQ(Pick(root + "/*.vga", 63, name), 0);
    WhenKeyRead(nullptr);
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[3], "deep.vga");
    EXPECT_EQ(titles[4], "Other");
    EXPECT_EQ(Str(name), root + "/night.vga");
    EXPECT_EQ(Cells(), before);
}

TEST_F(FilePicker, PicksInASubdirectoryWithItsFullName) {
    Text name;
    ScriptKeys({Right, Right, Enter, Right, Enter});
    EXPECT_EQ(Pick(root + "/*.VGA", 63, name), 0);
    EXPECT_EQ(Str(name), root + "/sub/deep.vga");
}

TEST_F(FilePicker, EscReturnsZeroWithAnEmptyName) {
    Text name = TextOf("old");
    ScriptKeys({Down, Esc});
    EXPECT_EQ(Pick(root + "/*.vga", 63, name), 0);
    EXPECT_EQ(name.length, 0);
    EXPECT_EQ(Cells(), before);
}

TEST_F(FilePicker, NameWithoutWildcardsThatDoesNotExistComesBackAtOnce) {
    Text name;
    ScriptKeys({});
    EXPECT_EQ(Pick(root + "/sub/../new.vga", 63, name), 0);
    EXPECT_EQ(Str(name), root + "/new.vga");
    EXPECT_EQ(Cells(), before);
}

TEST_F(FilePicker, NameWithoutWildcardsThatExistsListsItBesideTheSubdirectories) {
    Text name;
    std::vector<std::string> shown;
    WhenKeyRead([&] {
        if (shown.empty())
            for (uint8_t i = 0; i < 5; ++i) shown.push_back(Shown(i / 3, i % 3));
    });
    ScriptKeys({End, Enter});
    EXPECT_EQ(Pick(root + "/NIGHT.VGA", 63, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"..", "Other", "sub", "night.vga", ""};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Str(name), root + "/night.vga");
}

TEST_F(FilePicker, NothingToListGivesNonzero) {
    const std::string masks[] = {root + "/*.ega", root + "/missing/*.vga", root + "/missing/new.vga"};
    for (const std::string& mask : masks) {
        Text name = TextOf("old");
        ScriptKeys({});
        EXPECT_NE(Pick(mask, 0, name), 0) << mask;
        EXPECT_EQ(name.length, 0);
        EXPECT_EQ(Cells(), before);
    }
    Text name;
    ScriptKeys({});
    EXPECT_NE(Pick(root + "/missing/*.vga", 63, name), 0);
}

TEST_F(FilePicker, NoRoomForTheWindowGivesNonzero) {
    Text name;
    ScriptKeys({});
    EXPECT_NE(PickFile(TextOf((root + "/*.vga").c_str()), 63, 40, 10, 20, 3, Colors, name), 0);
    EXPECT_NE(PickFile(TextOf((root + "/*.vga").c_str()), 63, 10, 10, 11, 3, Colors, name), 0);
    EXPECT_EQ(Cells(), before);
}

TEST_F(FilePicker, RelativeMaskGivesFullNames) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir((root + "/sub").c_str()), 0);
    Text name;
    ScriptKeys({Right, Enter});
    const uint8_t result = PickFile(TextOf("*.vga"), 63, 10, 10, 20, 3, Colors, name);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Str(name), root + "/sub/deep.vga");
}

TEST_F(FilePicker, LongListScrollsToKeepTheHighlightInView) {
    for (int i = 0; i < 40; ++i) {
        char file[16];
        ASSERT_GT(snprintf(file, sizeof file, "c%02d.vga", i), 0);
        Touch(file);
    }
    Text name;
    std::vector<std::string> firstShown;
    WhenKeyRead([&] { firstShown.push_back(Shown(0, 0)); });
    // 45 entries in lines of three, nine lines shown at a time.
    ScriptKeys({End, PageUp, Home, PageDown, Up, Enter});
    EXPECT_EQ(Pick(root + "/*.vga", 63, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"..", "c15.vga", "c12.vga", "..", "c00.vga", "c00.vga"};
    EXPECT_EQ(firstShown, expected);
    EXPECT_EQ(CharAt(20, 10), ' ');
    EXPECT_EQ(Str(name), root + "/c21.vga");
}
}  // namespace
