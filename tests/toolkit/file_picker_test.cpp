#include "toolkit/file_picker.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/dos_attributes.h"
#include "base/key_codes.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/screen_reading.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/text_string.h"
#include "toolkit/file_list.h"
#include "toolkit/frame.h"

namespace {
const PickerColors Colors = {{0x70, 0x71, 0x7E, 0x30, 0x71, 0x31, 0x78}};


// A small tree: two color files (one in capitals), a text file, two
// subdirectories, one of them with a color file of its own.
class FilePicker : public ::testing::Test {
protected:
    void SetUp() override {
        Touch("night.vga");
        Touch("DAY.VGA");
        Touch("notes.txt");
        mkdir((root + "/sub").c_str(), 0755);
        mkdir((root + "/Other").c_str(), 0755);
        Touch("sub/deep.vga");
        ClearCells();
        PutCell(12, 20, 'Z', 0x4E);
        before = AllCells();
        savedSet = CurrentFrameSet;
    }
    void TearDown() override {
        EXPECT_FALSE(ScriptRanOut());
        CurrentFrameSet = savedSet;
    }
    void Touch(const std::string& name) {
        FILE* file = fopen((root + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fclose(file), 0);
    }
    uint8_t Pick(const std::string& mask, uint8_t attributes, Text& name) {
        return PickFile(TextOf(mask), attributes, 10, 10, 20, 3, Colors, name);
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
    TemporaryFolder folder{"pick"};
    const std::string root = folder.path();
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
    ScriptKeys({DownKey, EnterKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"..", "Other", "sub", "DAY.VGA", "night.vga", ""};
    EXPECT_EQ(shown, expected);
    const std::vector<uint8_t> expectedAttributes = {0x31, 0x71, 0x71, 0x70, 0x70, 0x70};
    EXPECT_EQ(attributes, expectedAttributes);
    EXPECT_EQ(StringOf(name), root + "/DAY.VGA");
    EXPECT_EQ(AllCells(), before) << "the screen under the window is restored";
    EXPECT_EQ(memcmp(&CurrentFrameSet, &savedSet, sizeof savedSet), 0);
}

TEST_F(FilePicker, HighlightColors) {
    Text name;
    std::vector<uint8_t> seen;
    WhenKeyRead([&] { seen.push_back(ShownAttribute(1, 1)); });
    ScriptKeys({EndKey, LeftKey, EscKey});
    Pick(root + "/*.vga", AttributeEveryKind, name);
    WhenKeyRead(nullptr);
    const std::vector<uint8_t> expected = {0x70, 0x30, 0x70};
    EXPECT_EQ(seen, expected);
}

TEST_F(FilePicker, IntoASubdirectoryAndBack) {
    Text name;
    std::vector<std::string> titles;
    WhenKeyRead([&] { titles.push_back(Shown(0, 1)); });
    // sub, then its "..", then the last entry of the first directory.
    ScriptKeys({RightKey, RightKey, EnterKey, EnterKey, EndKey, EnterKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[3], "deep.vga");
    EXPECT_EQ(titles[4], "Other");
    EXPECT_EQ(StringOf(name), root + "/night.vga");
    EXPECT_EQ(AllCells(), before);
}

TEST_F(FilePicker, PicksInASubdirectoryWithItsFullName) {
    Text name;
    ScriptKeys({RightKey, RightKey, EnterKey, RightKey, EnterKey});
    EXPECT_EQ(Pick(root + "/*.VGA", AttributeEveryKind, name), 0);
    EXPECT_EQ(StringOf(name), root + "/sub/deep.vga");
}

TEST_F(FilePicker, EscReturnsZeroWithAnEmptyName) {
    Text name = TextOf("old");
    ScriptKeys({DownKey, EscKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    EXPECT_EQ(name.length, 0);
    EXPECT_EQ(AllCells(), before);
}

TEST_F(FilePicker, NameWithoutWildcardsThatDoesNotExistComesBackAtOnce) {
    Text name;
    ScriptKeys({});
    EXPECT_EQ(Pick(root + "/sub/../new.vga", AttributeEveryKind, name), 0);
    EXPECT_EQ(StringOf(name), root + "/new.vga");
    EXPECT_EQ(AllCells(), before);
}

TEST_F(FilePicker, NameWithoutWildcardsThatExistsListsItBesideTheSubdirectories) {
    Text name;
    std::vector<std::string> shown;
    WhenKeyRead([&] {
        if (shown.empty())
            for (uint8_t i = 0; i < 5; ++i) shown.push_back(Shown(i / 3, i % 3));
    });
    ScriptKeys({EndKey, EnterKey});
    EXPECT_EQ(Pick(root + "/NIGHT.VGA", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"..", "Other", "sub", "night.vga", ""};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(StringOf(name), root + "/night.vga");
}

TEST_F(FilePicker, NothingToListGivesNonzero) {
    const std::string masks[] = {root + "/*.ega", root + "/missing/*.vga", root + "/missing/new.vga"};
    for (const std::string& mask : masks) {
        Text name = TextOf("old");
        ScriptKeys({});
        EXPECT_NE(Pick(mask, 0, name), 0) << mask;
        EXPECT_EQ(name.length, 0);
        EXPECT_EQ(AllCells(), before);
    }
    Text name;
    ScriptKeys({});
    EXPECT_NE(Pick(root + "/missing/*.vga", AttributeEveryKind, name), 0);
}

TEST_F(FilePicker, NoRoomForTheWindowGivesNonzero) {
    Text name;
    ScriptKeys({});
    EXPECT_NE(PickFile(TextOf(root + "/*.vga"), AttributeEveryKind, 40, 10, 20, 3, Colors, name), 0);
    EXPECT_NE(PickFile(TextOf(root + "/*.vga"), AttributeEveryKind, 10, 10, 11, 3, Colors, name), 0);
    EXPECT_EQ(AllCells(), before);
}

TEST_F(FilePicker, RelativeMaskGivesFullNames) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir((root + "/sub").c_str()), 0);
    Text name;
    ScriptKeys({RightKey, EnterKey});
    const uint8_t result = PickFile(TextOf("*.vga"), AttributeEveryKind, 10, 10, 20, 3, Colors, name);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(StringOf(name), root + "/sub/deep.vga");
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
    ScriptKeys({EndKey, PageUpKey, HomeKey, PageDownKey, UpKey, EnterKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"..", "c15.vga", "c12.vga", "..", "c00.vga", "c00.vga"};
    EXPECT_EQ(firstShown, expected);
    EXPECT_EQ(CharAt(20, 10), ' ');
    EXPECT_EQ(StringOf(name), root + "/c21.vga");
}

// Many files, made in an order unlike the picker's, beside the tree's own
// entries; the names are c000.vga, c001.vga, ...
class LargeFolder : public FilePicker {
protected:
    void MakeFiles(int files, const char* format) {
        for (int i = 0; i < files; ++i) {
            char file[64];
            ASSERT_GT(snprintf(file, sizeof file, format, (i * 7919) % files), 0);
            Touch(file);
        }
    }
    std::vector<std::string> Listed(const std::string& pattern) {
        std::vector<std::string> names;
        const uint16_t count = ListDirectory(TextOf(root), TextOf(pattern), AttributeEveryKind);
        for (uint16_t i = 0; i < count; ++i) names.push_back(StringOf(FileListName(i)));
        return names;
    }
    static std::string Numbered(const char* format, int i) {
        char file[64];
        snprintf(file, sizeof file, format, i);
        return file;
    }
};

TEST_F(LargeFolder, ParentSubdirectoriesAndEveryMatchingFileInOrder) {
    MakeFiles(300, "c%03d.vga");
    for (const char* directory : {"/zeta", "/alpha", "/Mid"}) mkdir((root + directory).c_str(), 0755);
    std::vector<std::string> expected = {"..", "alpha", "Mid", "Other", "sub", "zeta", "c000.vga"};
    for (int i = 1; i < 300; ++i) expected.push_back(Numbered("c%03d.vga", i));
    expected.push_back("DAY.VGA");
    expected.push_back("night.vga");
    EXPECT_EQ(Listed("*.vga"), expected);
    EXPECT_FALSE(FileListWasCut());
    Text name;
    std::vector<std::string> shown;
    std::string title;
    WhenKeyRead([&] {
        if (!shown.empty()) return;
        for (uint8_t i = 0; i < 9; ++i) shown.push_back(Shown(i / 3, i % 3));
        title = CharsAt(10, 10, 47);
    });
    ScriptKeys({EndKey, EnterKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>(expected.begin(), expected.begin() + 9));
    EXPECT_EQ(title.find("first"), std::string::npos) << title;
    EXPECT_EQ(StringOf(name), root + "/night.vga");
}

TEST_F(LargeFolder, PastTheRoomKeepsTheFirstInOrderAndSaysTheListIsCut) {
    const int room = 20000;
    MakeFiles(room + 10, "c%05d.vga");
    mkdir((root + "/zeta").c_str(), 0755);
    const std::vector<std::string> listed = Listed("*.vga");
    ASSERT_EQ(listed.size(), static_cast<size_t>(room));
    EXPECT_TRUE(FileListWasCut());
    const std::vector<std::string> first = {"..", "Other", "sub", "zeta", "c00000.vga", "c00001.vga"};
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 6), first);
    EXPECT_EQ(listed.back(), Numbered("c%05d.vga", room - 5)) << "the kept files are the first ones";
    Text name;
    std::string title;
    WhenKeyRead([&] { title = CharsAt(10, 10, 47); });
    ScriptKeys({EscKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    EXPECT_NE(title.find(" first 20000 shown: "), std::string::npos) << title;
}

TEST_F(FilePicker, NamesWiderThanTheColumnAreCutSoThatNeighboursDiffer) {
    Touch("catppuccin-macchiato.vga");
    Touch("catppuccin-mocha.vga");
    Text name;
    std::vector<std::string> shown;
    WhenKeyRead([&] {
        if (shown.empty())
            for (uint8_t column = 0; column < 3; ++column) shown.push_back(Shown(1, column));
    });
    ScriptKeys({DownKey, RightKey, EnterKey});
    EXPECT_EQ(Pick(root + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    const std::vector<std::string> expected = {"catp\xAF" "iato.vga", "catp\xAF" "ocha.vga", "DAY.VGA"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(StringOf(name), root + "/catppuccin-mocha.vga") << "a cut name is picked whole";
}

TEST_F(LargeFolder, WideNamesAlikeButForTheirNumberStayApartAndArePickedWhole) {
    MakeFiles(300, "sunset-palette-variant-%04d.vga");
    Text name;
    std::vector<std::string> shown;
    WhenKeyRead([&] {
        if (shown.empty())
            for (uint8_t i = 0; i < 27; ++i) shown.push_back(Shown(i / 3, i % 3));
    });
    ScriptKeys({DownKey, EnterKey});
    EXPECT_EQ(Pick(root + "/sunset*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    ASSERT_EQ(shown.size(), 27u);
    // After "..", "Other" and "sub": variant 0000 on.
    for (size_t i = 3; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]);
        EXPECT_EQ(shown[i].size(), 13u);
        EXPECT_NE(shown[i].find('\xAF'), std::string::npos) << "a cut name shows the mark";
        EXPECT_NE(shown[i], shown[i - 1]);
        EXPECT_EQ(shown[i].substr(shown[i].size() - 8), Numbered("%04d.vga", static_cast<int>(i - 3)));
    }
    EXPECT_EQ(StringOf(name), root + "/sunset-palette-variant-0000.vga");
}

TEST_F(LargeFolder, ATitleTooLongKeepsTheNoteAndTheMaskAndShortensTheFolder) {
    const std::string deep = "a-folder-of-twenty-thousand-and-one-files";
    ASSERT_EQ(mkdir((root + "/" + deep).c_str(), 0755), 0);
    MakeFiles(20001, (deep + "/c%05d.vga").c_str());
    Text name;
    std::string title;
    WhenKeyRead([&] { title = CharsAt(10, 11, 45); });
    ScriptKeys({EscKey});
    EXPECT_EQ(Pick(root + "/" + deep + "/*.vga", AttributeEveryKind, name), 0);
    WhenKeyRead(nullptr);
    // 45 columns: the note, the mark, as much of the folder's end as fits, the mask.
    const std::string note = " first 20000 shown: ", mask = "*.vga ", folder = root + "/" + deep + "/";
    ASSERT_GT(note.size() + folder.size() + mask.size(), 45u) << "the title must not fit whole";
    const size_t kept = 45 - note.size() - 1 - mask.size();
    EXPECT_EQ(title, note + "\xAE" + folder.substr(folder.size() - kept) + mask);
}
}  // namespace
