// RGBEDIT in-process: scripted keys over the whole program, checked in the
// cells, the recorded adapter and its BIOS calls, the speaker and the files.
#include <gtest/gtest.h>

#include "common/color_registers.h"
#include "editor_expectations.h"
#include "editor_harness.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace {
const std::string NoFile = "--------";

std::string ColorFile(uint8_t header, int triples, uint8_t base) {
    std::string bytes(1, static_cast<char>(header));
    for (int i = 0; i < triples * 3; ++i) bytes += static_cast<char>((base + i) % 64);
    return bytes;
}

// The color register that text color i shows through, as the adapter has it.
const uint8_t* Triple(const AdapterState& a, int color) { return a.dac[a.palette[color]]; }

class Rgbedit : public ::testing::Test {
protected:
    WorkingFolder directory{"rgbedit"};  // short: a test needs a full name within the field
    AdapterState& adapter = FreshAdapter();
};

TEST_F(Rgbedit, EscAtOnceLeavesTheColorsAsReadAndAClearScreen) {
    AdapterState before = adapter;
    EditorRun run = RunEditorWith({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.scriptOverrun);
    // Read all, then written back at start and again as the key loop begins.
    ASSERT_EQ(run.calls.size(), 96u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(run.calls[2 * i].ax, 0x1007);
        EXPECT_EQ(run.calls[2 * i].bx & 0xFF, i);
        EXPECT_EQ(run.calls[2 * i + 1].ax, 0x1015);
        EXPECT_EQ(run.calls[2 * i + 1].bx, before.palette[i]);
    }
    EXPECT_EQ(CountCalls(run.calls, 0x1010), 32);
    EXPECT_EQ(0, memcmp(&before, &adapter, sizeof before));

    const Moment& start = run.AtKey(0);
    EXPECT_EQ(start.fileName, NoFile);
    EXPECT_EQ(ShownName(start), NoFile);
    EXPECT_EQ(CharsOf(start, 18, 29, 24), " Color register : Black ");
    EXPECT_EQ(CharsOf(start, 20, 3, 5), "\x10Red\x11");
    EXPECT_EQ(CharsOf(start, 2, 1, 1), "\xD5");  // the toolkit's initial frame set
    const Moment& end = run.AtEnd();
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(CellOf(end, row, column), 0x0720) << row << "," << column;
    EXPECT_TRUE(run.Tones().empty());
}

// At 63 and at 0 a step changes nothing: nothing drawn, nothing written;
// nor do keys that are not in the table.
TEST_F(Rgbedit, KeysThatChangeNothingDrawAndWriteNothing) {
    adapter.dac[0][0] = 63;
    EditorRun run = RunEditorWith(
        {GrayPlusKey, MainPlusKey, MainMinusKey, CtrlBreakKey, F1Key, EnterKey, DownKey, GrayMinusKey, DownKey});
    for (size_t key : {0u, 1u, 2u, 3u, 4u, 5u, 7u}) {
        SCOPED_TRACE(key);
        const Moment& before = run.AtKey(key);
        const Moment& after = run.AtKey(key + 1);
        EXPECT_TRUE(ChangedCells(before, after).empty());
        EXPECT_TRUE(run.CallsBetween(before, after).empty());
    }
    EXPECT_EQ(adapter.dac[0][0], 63);
    EXPECT_EQ(CharsOf(run.AtKey(1), 20, 75, 4), "100%");
}

TEST_F(Rgbedit, AStepRedrawsOneBeamAndWritesThatColor) {
    adapter.dac[2][1] = 40;
    EditorRun run = RunEditorWith({RightKey, RightKey, DownKey, GrayMinusKey, GrayPlusKey, GrayPlusKey});
    const Moment& before = run.AtKey(3);
    const Moment& after = run.AtKey(4);
    EXPECT_EQ(ChangedCells(before, after), (std::vector<std::string>{"22,50", "22,76"}));
    EXPECT_EQ(CharsOf(after, 22, 75, 4), "61% ");
    std::vector<BiosCall> calls = run.CallsBetween(before, after);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ax, 0x1007);
    EXPECT_EQ(calls[0].bx & 0xFF, 2);
    EXPECT_EQ(calls[1].ax, 0x1010);
    EXPECT_EQ(calls[1].bx, 2);
    EXPECT_EQ(calls[1].dx >> 8, 0);
    EXPECT_EQ(calls[1].cx, 39 << 8);  // CH green, CL blue
    EXPECT_EQ(adapter.dac[2][1], 41);
    EXPECT_EQ(CharsOf(run.AtEnd(), 1, 1, 1), " ");
}

TEST_F(Rgbedit, ColorsAndBeamsWrapAround) {
    struct {
        std::vector<uint16_t> keys;
        const char* title;
        int markerRow;
    } const cases[] = {
        {{LeftKey}, " Color register : Light white ", 20},
        {{LeftKey, RightKey}, " Color register : Black ", 20},
        {{UpKey}, " Color register : Black ", 24},
        {{UpKey, DownKey}, " Color register : Black ", 20},
        {{DownKey, DownKey, DownKey}, " Color register : Black ", 20},
        {{RightKey, LeftKey}, " Color register : Black ", 20},
    };
    for (const auto& c : cases) {
        EditorRun run = RunEditorWith(c.keys);
        const Moment& m = run.AtKey(c.keys.size());
        std::string title(c.title);
        int column = 2 + (78 - static_cast<int>(title.size())) / 2;
        EXPECT_EQ(CharsOf(m, 18, column, static_cast<int>(title.size())), title);
        EXPECT_EQ(CharOf(m, c.markerRow, 3), 0x10) << c.title;
        for (int row : {20, 22, 24})
            if (row != c.markerRow) {
                EXPECT_EQ(CharOf(m, row, 3), ' ') << row;
            }
    }
    EditorRun run = RunEditorWith({LeftKey});
    EXPECT_EQ(CharsOf(run.AtKey(1), 13, 76, 5), "\xC9" "15\xCD\xBB");
    EXPECT_EQ(CharsOf(run.AtKey(1), 13, 1, 5), "\xDA" "0\xC4\xC4\xBF");
}

// F5 takes the default of the color register that the palette register
// names now, redraws the panel and writes that one color.
TEST_F(Rgbedit, F5ResetsThroughTheCurrentPalette) {
    struct {
        int color;
        uint8_t palette;
        uint8_t red, green, blue;
        const char* redPercent;
    } const cases[] = {
        {4, 0x04, 48, 0, 0, "76% "},
        {6, 0x14, 42, 21, 0, "66% "},
        {4, 0x3A, 21, 63, 21, "33% "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        AdapterState& a = FreshAdapter();
        a.palette[c.color] = c.palette;
        a.dac[c.palette][0] = a.dac[c.palette][1] = a.dac[c.palette][2] = 7;
        std::vector<uint16_t> keys(c.color, RightKey);
        keys.push_back(UpKey);
        keys.push_back(F5Key);
        EditorRun run = RunEditorWith(keys);
        const Moment& before = run.AtKey(keys.size() - 1);
        const Moment& after = run.AtKey(keys.size());
        std::vector<BiosCall> calls = run.CallsBetween(before, after);
        // The palette register is asked for the reset, then again for the write.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[2].ax, 0x1010);
        EXPECT_EQ(calls[2].bx, c.palette);
        EXPECT_EQ(a.dac[c.palette][0], c.red);
        EXPECT_EQ(a.dac[c.palette][1], c.green);
        EXPECT_EQ(a.dac[c.palette][2], c.blue);
        EXPECT_EQ(CharsOf(after, 20, 75, 4), c.redPercent);
        EXPECT_EQ(CharsOf(after, 24, 3, 6), "\x10" "Blue\x11");
    }
}

TEST_F(Rgbedit, SaveOffersTheDefaultThenTheCurrentName) {
    adapter.dac[0][2] = 5;
    EditorRun run = RunEditorWith(Keys({{F2Key, EnterKey, F2Key, EscKey, F3Key, EscKey},
                                        {F2Key}, Erase(10), Typed("night.vga"), {EnterKey, F2Key, EscKey}}));
    const Moment& offered = run.AtKey(1);
    EXPECT_EQ(CharsOf(offered, 6, 2, 18), "FileName to save :");
    EXPECT_EQ(AttributeOf(offered, 6, 2), 0x0F);
    EXPECT_EQ(FieldText(offered), "colors.vga");
    EXPECT_EQ(AttributeOf(offered, 6, 20), 0x1F);
    EXPECT_EQ(AttributeOf(offered, 6, 58), 0x1F);

    const Moment& saved = run.AtKey(2);
    EXPECT_EQ(saved.fileName, "colors.vga");
    EXPECT_EQ(ShownName(saved), "colors.vga");
    EXPECT_EQ(CharsOf(saved, 2, 1, 1), "\xC9");  // redrawn with the panel's frame set
    EXPECT_EQ(FieldText(run.AtKey(3)), "colors.vga");
    EXPECT_EQ(CharsOf(run.AtKey(5), 6, 2, 18), "FileName to load :");
    EXPECT_EQ(FieldText(run.AtKey(5)), "colors.vga");

    std::string expected = "V";
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 3; ++b) expected += static_cast<char>(Triple(adapter, i)[b]);
    EXPECT_EQ(ReadBytes("colors.vga"), expected);
    EXPECT_EQ(ReadBytes("night.vga"), expected);
    EXPECT_EQ(FieldText(run.AtKey(run.moments.size() - 3)), "night.vga");
    EXPECT_EQ(run.AtEnd().fileName, "night.vga");
    EXPECT_TRUE(run.Tones().empty());
}

TEST_F(Rgbedit, SaveWithAnEmptiedFieldWritesNothing) {
    for (const std::string& typed : {std::string(), std::string("   ")}) {
        EditorRun run = RunEditorWith(Keys({{F2Key}, Erase(10), Typed(typed), {EnterKey}}));
        const Moment& after = run.AtKey(12 + typed.size());
        EXPECT_EQ(after.fileName, NoFile);
        EXPECT_EQ(ShownName(after), NoFile);
        EXPECT_FALSE(Exists("colors.vga"));
        EXPECT_TRUE(run.Tones().empty());
    }
}

// A save that cannot create, write or close its file is shown as an error
// and forgets the name, instead of passing for a saved file.
TEST_F(Rgbedit, FailedSaveShowsTheErrorAndForgetsTheName) {
    WriteBytes("locked.vga", "keep");
    MakeReadOnly("locked.vga");
    for (const char* name : {"missing/x.vga", "locked.vga", "/dev/full"}) {
        SCOPED_TRACE(name);
        std::string typed(name);
        EditorRun run = RunEditorWith(Keys({{F2Key}, Erase(10), Typed(typed), {EnterKey}}));
        ExpectErrorDisplay(run);
        const Moment& after = run.AtKey(12 + typed.size());
        EXPECT_EQ(after.fileName, NoFile);
        EXPECT_EQ(ShownName(after), NoFile);
        EXPECT_EQ(CharsOf(after, 6, 2, 10), "Adapter : ");
    }
    EXPECT_EQ(ReadBytes("locked.vga"), "keep");
}

TEST_F(Rgbedit, LoadDialogLeftWithEscInEachStage) {
    WriteBytes("colors.vga", ColorFile('V', 16, 9));
    EditorRun run = RunEditorWith({F2Key, EnterKey, F3Key, EscKey, F3Key, EnterKey, EscKey});
    const Moment& named = run.AtKey(2);
    EXPECT_EQ(FieldText(run.AtKey(3)), "colors.vga");
    // Esc in the line editor: the colors are written again, the name stays.
    const Moment& afterEditor = run.AtKey(4);
    std::vector<BiosCall> calls = run.CallsBetween(run.AtKey(3), afterEditor);
    EXPECT_EQ(calls.size(), 32u);
    EXPECT_EQ(CountCalls(calls, 0x1010), 16);
    EXPECT_EQ(afterEditor.fileName, "colors.vga");
    EXPECT_EQ(CharsOf(afterEditor, 6, 2, 10), "Adapter : ");
    EXPECT_EQ(CharsOf(afterEditor, 18, 29, 24), " Color register : Black ");
    EXPECT_EQ(named.fileName, "colors.vga");
    // Esc in the file picker: the name is forgotten, the adapter untouched.
    const Moment& afterPicker = run.AtKey(7);
    EXPECT_EQ(afterPicker.fileName, NoFile);
    EXPECT_EQ(ShownName(afterPicker), NoFile);
    EXPECT_TRUE(run.CallsBetween(run.AtKey(6), afterPicker).empty());
    EXPECT_TRUE(run.Tones().empty());
}

// Loading name by name, typed without wildcards: the picker lists that
// file after the directories, so End and Enter pick it.
std::vector<uint16_t> LoadKeys(const std::string& name) {
    return Keys({{F3Key}, Erase(5), Typed(name), {EnterKey, EndKey, EnterKey}});
}

TEST_F(Rgbedit, LoadReplacesTheColorsAndShowsTheName) {
    WriteBytes("night.vga", ColorFile('V', 16, 1));
    EditorRun run = RunEditorWith(LoadKeys("night.vga"));
    const Moment& after = run.AtKey(LoadKeys("night.vga").size());
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 3; ++b) EXPECT_EQ(Triple(adapter, i)[b], (1 + 3 * i + b) % 64);
    EXPECT_EQ(after.fileName, directory.path() + "/night.vga");
    EXPECT_EQ(ShownName(after), "night.vga");
    EXPECT_EQ(CharsOf(after, 20, 11, 2), "\xB0 ");  // the panel shows red 1 of color 0
    EXPECT_TRUE(run.Tones().empty());
}

// Every wait for a key, in the key loop, the line editor and the file
// picker, comes after a frame: the user never waits on a screen not shown.
TEST_F(Rgbedit, EveryKeyWaitFollowsAFrame) {
    WriteBytes("colors.vga", ColorFile('V', 16, 9));
    const std::vector<uint16_t> scripts[] = {
        {GrayPlusKey, DownKey, GrayMinusKey, RightKey, F5Key},
        {F2Key, EnterKey, F2Key, EscKey},
        {F3Key, EscKey, F3Key, Erase(5)[0], EnterKey, RightKey, EscKey},
        LoadKeys("colors.vga"),
    };
    for (const std::vector<uint16_t>& keys : scripts) {
        SCOPED_TRACE(keys.size());
        EditorRun run = RunEditorWith(keys);
        EXPECT_FALSE(run.scriptOverrun);
        EXPECT_EQ(run.keyReadsWithoutFrame, 0u);
    }
}

// After a load the dialogs offer the file's full name; one longer than the
// field is offered from the current folder, whole, never cut into the name
// of another file.
TEST_F(Rgbedit, DialogsOfferTheLoadedFullName) {
    const std::string deep = "long-directory-name";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    WriteBytes("night.vga", ColorFile('V', 16, 1));
    WriteBytes(deep + "/n.vga", ColorFile('V', 16, 1));
    std::vector<uint16_t> first = Keys({LoadKeys("night.vga"), {F2Key, EscKey, F3Key}});
    std::vector<uint16_t> keys = Keys({first, Erase(40), Typed(deep + "/n.vga"),
                                       {EnterKey, EndKey, EnterKey, F2Key}});
    EditorRun run = RunEditorWith(Keys({keys, {EscKey, F3Key}}));
    std::string full = directory.path() + "/night.vga";
    ASSERT_LE(full.size(), 38u) << "the temporary folder needs a $TMPDIR of at most 13 characters";
    EXPECT_EQ(FieldText(run.AtKey(first.size() - 2)), full);
    EXPECT_EQ(FieldText(run.AtKey(first.size())), full);
    std::string longer = directory.path() + "/" + deep + "/n.vga";
    ASSERT_GT(longer.size(), 38u);
    EXPECT_EQ(run.AtKey(keys.size() - 1).fileName, longer);
    EXPECT_EQ(ShownName(run.AtKey(keys.size() - 1)), "n.vga");
    EXPECT_EQ(FieldText(run.AtKey(keys.size())), deep + "/n.vga");
    EXPECT_EQ(FieldText(run.AtKey(keys.size() + 2)), deep + "/n.vga");
}

// F2 Enter after loading a file whose names, full and from the current
// folder, are both longer than the field: the edit goes to that file, and
// no file of a cut name appears.
TEST_F(Rgbedit, SaveAfterALongLoadWritesTheLoadedFile) {
    const std::string deep = "a-folder-whose-name-alone-is-longer-than-the-field";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    WriteBytes(deep + "/night.vga", ColorFile('V', 16, 1));
    // Into the folder through the picker (after ".."), then the file.
    std::vector<uint16_t> load = {F3Key, EnterKey, RightKey, EnterKey, EndKey, EnterKey};
    std::vector<uint16_t> keys = Keys({load, {GrayPlusKey, F2Key}});
    EditorRun run = RunEditorWith(Keys({keys, {EnterKey}}));
    const std::string relative = deep + "/night.vga";
    // The field shows the name's end, with the cursor after it.
    EXPECT_EQ(FieldText(run.AtKey(keys.size())), relative.substr(relative.size() - 38));
    EXPECT_EQ(run.AtKey(keys.size() + 1).fileName, relative);
    std::string expected = ColorFile('V', 16, 1);
    expected[1] = static_cast<char>(expected[1] + 1);
    EXPECT_EQ(ReadBytes(deep + "/night.vga"), expected);
    EXPECT_EQ(ReadBytes(relative.substr(0, 38)), "") << "a file of the cut name was written";
    EXPECT_TRUE(run.Tones().empty());
}

// A folder whose full name is length characters long, made below the
// current one out of 50-character parts.
std::string DeepFolder(const std::string& from, size_t length) {
    std::string path = from;
    if (mkdir(path.c_str(), 0755) != 0) return "";
    while (path.size() < length) {
        const size_t part = std::min<size_t>(50, length - path.size() - 1);
        path += "/" + std::string(part, 'd');
        if (mkdir(path.c_str(), 0755) != 0) return "";
    }
    return path;
}

// A full name that does not fit a text is refused with the error display,
// never cut into the name of another file: in a 245-character folder
// nightsky.vga would be cut to its neighbour nightsky.; from a
// 250-character folder the mask *.vga would be cut to *.vg.
TEST_F(Rgbedit, LongFullNamesAreRefusedNeverCut) {
    struct Case {
        size_t folderLength;
        std::vector<uint16_t> keys;
    } const cases[] = {
        {245, {F3Key, EnterKey, EndKey, EnterKey}},
        {250, {F3Key, EnterKey}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        const std::string folder = DeepFolder(directory.path() + "/" + std::to_string(c.folderLength),
                                              c.folderLength);
        ASSERT_EQ(folder.size(), c.folderLength);
        WriteBytes(folder + "/nightsky.vga", ColorFile('V', 16, 1));
        WriteBytes(folder + "/nightsky.", ColorFile('V', 16, 30));
        ASSERT_EQ(chdir(folder.c_str()), 0);
        AdapterState& a = FreshAdapter();
        AdapterState before = a;
        EditorRun run = RunEditorWith(c.keys);
        ASSERT_EQ(chdir(directory.path().c_str()), 0);
        ExpectErrorDisplay(run);
        EXPECT_EQ(run.AtKey(c.keys.size()).fileName, NoFile);
        EXPECT_EQ(0, memcmp(&before, &a, sizeof before)) << "another file was loaded";
    }
}

TEST_F(Rgbedit, ShortFileChangesWhatItHolds) {
    WriteBytes("short.vga", ColorFile('V', 6, 30) + "\x21");
    AdapterState before = adapter;
    EditorRun run = RunEditorWith(LoadKeys("short.vga"));
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 3; ++b) EXPECT_EQ(Triple(adapter, i)[b], (30 + 3 * i + b) % 64);
    EXPECT_EQ(Triple(adapter, 6)[0], 0x21);
    EXPECT_EQ(Triple(adapter, 6)[1], Triple(before, 6)[1]);
    for (int i = 7; i < 16; ++i)
        EXPECT_EQ(0, memcmp(Triple(adapter, i), Triple(before, i), 3)) << i;
    EXPECT_EQ(run.AtKey(LoadKeys("short.vga").size()).fileName,
              directory.path() + "/short.vga");
    EXPECT_TRUE(run.Tones().empty());
}

TEST_F(Rgbedit, RejectedFilesShowTheErrorAndKeepTheColors) {
    WriteBytes("wrong.vga", ColorFile('E', 16, 1));
    WriteBytes("lower.vga", ColorFile('v', 16, 1));
    WriteBytes("empty.vga", "");
    WriteBytes("locked.vga", ColorFile('V', 16, 1));
    MakeReadOnly("locked.vga");
    for (const char* name : {"wrong.vga", "lower.vga", "empty.vga", "locked.vga", "none.vga"}) {
        SCOPED_TRACE(name);
        AdapterState& a = FreshAdapter();
        AdapterState before = a;
        std::vector<uint16_t> keys = LoadKeys(name);
        // A name that does not exist comes straight back from the picker.
        if (std::string(name) == "none.vga") keys.resize(keys.size() - 2);
        EditorRun run = RunEditorWith(keys);
        ExpectErrorDisplay(run);
        const Moment& after = run.AtKey(keys.size());
        EXPECT_EQ(after.fileName, NoFile);
        EXPECT_EQ(ShownName(after), NoFile);
        EXPECT_EQ(0, memcmp(&before, &a, sizeof before));
        EXPECT_EQ(CountCalls(run.CallsBetween(*run.Tones()[3], after), 0x1010), 16);
    }
}
}  // namespace
