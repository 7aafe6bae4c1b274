#include "editor/file_dialogs.h"

#include "base/dos_attributes.h"
#include "editor/editor_family.h"
#include "platform/directory.h"
#include "platform/frame.h"
#include "toolkit/file_picker.h"
#include "toolkit/line_editor.h"
#include "toolkit/screen_write.h"
#include "toolkit/tone.h"

namespace {
const char NoFileName[] = "--------";
const uint8_t DialogRow = 6;
const uint8_t DialogColumn = 2;
const uint8_t MaxNameLength = 38;
const uint8_t PromptAttribute = 0x0F;
const uint8_t FieldAttribute = 0x1F;
const uint8_t ControlAttribute = 0x0C;

const uint8_t PickerLeft = 10;
const uint8_t PickerTop = 10;
const uint8_t PickerBottomLimit = 20;
const uint8_t PickerColumns = 3;
const PickerColors FilePickerColors = {{0x70, 0x71, 0x7E, 0x30, 0x71, 0x31, 0x78}};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The name of the same file from the current folder, when the file lies in
// it or below it; the name itself otherwise. Offered only when its full
// form is the file's own, so it can never denote another file.
Text FromCurrentFolder(const Text& name) {
    Text here, full;
    ExpandPath(TextOf("."), here);
    ExpandPath(name, full);
    uint8_t start = here.length;
    if (start == 0 || full.length <= start) return name;
    for (uint8_t i = 0; i < start; ++i)
        if (full.chars[i] != here.chars[i]) return name;
    if (!IsSeparator(here.chars[start - 1])) {
        if (!IsSeparator(full.chars[start])) return name;
        ++start;
    }
    Text relative;
    relative.length = 0;
    for (uint8_t i = start; i < full.length; ++i) AppendChar(relative, full.chars[i]);
    Text check;
    ExpandPath(relative, check);
    return SameText(check, full) && relative.length < name.length ? relative : name;
}

// The name the dialog offers: the current file, or its own default. A name
// longer than the field is offered from the current folder where that is
// shorter, and whole in any case (the field scrolls).
Text StartingText(const Text& fileName, const char* fallback) {
    if (SameText(fileName, NoFileName)) return TextOf(fallback);
    return fileName.length > MaxNameLength ? FromCurrentFolder(fileName) : fileName;
}

LineEnd EditName(const char* prompt, Text& text) {
    return EditLine(TextOf(prompt), DialogRow, DialogColumn, MaxNameLength, PromptAttribute,
                    FieldAttribute, ControlAttribute, text);
}

// Over the line editor's field for about 1.1 seconds, with a short beep;
// the file is forgotten as the one in hand.
void ShowFileError(Text& fileName) {
    WriteAt(TextOf("Error in file..."), DialogRow, 36, 0x4E);
    PresentFrame();
    Sound(2000);
    Delay(100);
    NoSound();
    Delay(1000);
    ForgetFile(fileName);
}
}  // namespace

void ForgetFile(Text& fileName) { fileName = TextOf(NoFileName); }

void SaveDialog(Text& fileName) {
    Text name = StartingText(fileName, DefaultSaveName);
    if (EditName("FileName to save :", name) != LineEnd::Entered) return;
    if (name.length == 0) {
        ForgetFile(fileName);
        return;
    }
    fileName = name;
    // A save that did not reach the disk is shown like a bad load, so that
    // the name on screen is never a file that does not hold the set.
    if (SaveWorkingSet(name).error != 0) ShowFileError(fileName);
}

void LoadDialog(Text& fileName) {
    Text mask = StartingText(fileName, LoadMask);
    if (EditName("FileName to load :", mask) == LineEnd::Escaped) {
        WriteWorkingSet();
        return;
    }
    uint8_t result = PickFile(mask, AttributeEveryKind, PickerLeft, PickerTop, PickerBottomLimit,
                              PickerColumns, FilePickerColors, fileName);
    if (result == PickedNameTooLong) {
        // Shown like a file that cannot be opened: that name cannot be.
        ShowFileError(fileName);
        WriteWorkingSet();
        return;
    }
    if (result != PickDone || fileName.length == 0) {
        ForgetFile(fileName);
        return;
    }
    if (FileRejected(LoadWorkingSet(fileName))) ShowFileError(fileName);
    WriteWorkingSet();
}
