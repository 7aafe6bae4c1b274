// TKTEST: the toolkit and its DOS platform layer on the real BIOS and DOS,
// one result line per check; tests/toolkit/run-layer.py compares the lines.
// Keys are put into the BIOS keyboard buffer (INT 16h AH=05h) before the
// operation that reads them. The working directory holds NIGHT.VGA,
// DAY.VGA, NOTES.TXT, SUB\DEEP.VGA and an empty EMPTY. With any
// command tail ("TKTEST LIST") it prints only the picker's listing of *.VGA in a folder of any size.
#include "base/dos_attributes.h"
#include "base/key_codes.h"
#include "common/command_line.h"
#include "common/standard_output.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/display.h"
#include "platform/dos/critical_error.h"
#include "platform/dos/interrupt.h"
#include "platform/dos/port_io.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "toolkit/file_list.h"
#include "toolkit/file_picker.h"
#include "toolkit/frame.h"
#include "toolkit/line_editor.h"
#include "toolkit/screen_setup.h"
#include "toolkit/text_ops.h"
#include "toolkit/tone.h"
#include "toolkit/toolkit_start.h"

namespace {
const PickerColors Colors = {{0x70, 0x71, 0x7E, 0x30, 0x71, 0x31, 0x78}};

void Stuff(uint16_t code) {
    Registers r = RegistersWithAx(0x0500);
    r.cx = code;
    Interrupt<0x16>(r);
}

Text Hex4(uint16_t value) {
    const char digits[] = "0123456789ABCDEF";
    Text text;
    text.length = 0;
    for (int shift = 12; shift >= 0; shift -= 4) AppendChar(text, digits[(value >> shift) & 0x0F]);
    return text;
}

void Line(const char* label, const Text& value) {
    Text line = TextOf(label);
    AppendChar(line, ' ');
    Append(line, value);
    WriteOutputLine(line);
}

uint16_t ScreenSum() {
    uint16_t sum = 0;
    for (uint8_t row = 1; row <= ScreenRows; ++row)
        for (uint8_t column = 1; column <= ScreenColumns; ++column)
            sum = static_cast<uint16_t>(sum * 31 + GetCell(row, column));
    return sum;
}

void Keys() {
    const uint16_t codes[] = {GrayPlusKey, GrayMinusKey, MainPlusKey, 0x48E0, CtrlBreakKey, EscKey};
    const uint8_t count = sizeof codes / sizeof codes[0];
    for (uint8_t i = 0; i < count; ++i) Stuff(codes[i]);
    for (uint8_t i = 0; i < count; ++i) Line("key", Hex4(ReadKey()));
}

void Paths() {
    const char* const paths[] = {"NIGHT.VGA", "..", "SUB/../A.VGA", "\\", "C:X.VGA", "C:\\..\\..", "sub\\.\\deep.vga"};
    for (const char* path : paths) {
        Text full;
        ExpandPath(TextOf(path), full);
        Line("expand", full);
    }
    const char* const directories[] = {"C:\\W", "SUB", "EMPTY", "MISSING", "NIGHT.VGA", "C:\\"};
    for (const char* directory : directories) {
        Text full;
        ExpandPath(TextOf(directory), full);
        Line("directory", NumberText(DirectoryExists(full) ? 1 : 0));
    }
    DirectoryEntry entry;
    for (bool found = FindFirst(TextOf("*.VGA"), 0, entry); found; found = FindNext(entry)) {
        Text line = entry.name;
        AppendChar(line, ' ');
        Append(line, NumberText(entry.attribute));
        Line("found", line);
    }
    for (bool found = FindFirst(TextOf("*.*"), AttributeDirectory, entry); found; found = FindNext(entry))
        if (entry.attribute & AttributeDirectory) Line("found directory", entry.name);
}

const uint16_t Stop = 0xFFFF;

void Listing() {
    const uint16_t count = ListDirectory(TextOf("."), TextOf("*.VGA"), AttributeEveryKind);
    Line("listed", NumberText(count));
    Line("cut", NumberText(FileListWasCut() ? 1 : 0));
    for (uint16_t i = 0; i < count; ++i) Line(FileListIsDirectory(i) ? "directory" : "file", FileListName(i));
}

void Pick(const char* mask, uint8_t attributes, const uint16_t* keys) {
    for (; *keys != Stop; ++keys) Stuff(*keys);
    const FrameSet before = CurrentFrameSet;
    const uint16_t screen = ScreenSum();
    Text name = TextOf("old");
    const uint8_t result = PickFile(TextOf(mask), attributes, 10, 10, 20, 3, Colors, name);
    Text line = NumberText(result);
    AppendChar(line, ' ');
    Append(line, name);
    Line("pick", line);
    const bool kept = ScreenSum() == screen && before.chars[0] == CurrentFrameSet.chars[0];
    Line("pick restored", NumberText(kept ? 1 : 0));
}

void Edit(const char* start, const uint16_t* keys) {
    for (; *keys != Stop; ++keys) Stuff(*keys);
    Text text = TextOf(start);
    const bool escaped = EditLine(TextOf("Name:"), 6, 2, 38, 0x0F, 0x1F, 0x0C, text) == LineEnd::Escaped;
    Text line = NumberText(escaped ? 1 : 0);
    Append(line, " [");
    Append(line, text);
    AppendChar(line, ']');
    Line("edit", line);
    Line("edit cursor", NumberText(CursorVisible() ? 1 : 0));
}

uint8_t RaiseCriticalError(uint16_t key, uint16_t code) {
    Stuff(key);
    Registers r = RegistersWithAx(0x0002);
    r.di = code;
    Interrupt<0x24>(r);
    return static_cast<uint8_t>(r.ax & 0xFF);
}

void CriticalErrors() {
    PutCell(12, 30, 'Q', 0x1E);
    const uint16_t screen = ScreenSum();
    Line("critical space", NumberText(RaiseCriticalError(SpaceKey, 0x0002)));
    Line("critical code", NumberText(dos_critical_error_code));
    Line("critical esc", NumberText(RaiseCriticalError(EscKey, 0x000C)));
    Line("critical code", NumberText(dos_critical_error_code));
    Line("critical break", NumberText(RaiseCriticalError(CtrlBreakKey, 0x0002)));
    Line("critical restored", NumberText(ScreenSum() == screen ? 1 : 0));
    // DOS raises INT 23h for a Ctrl-Break it notices; the editors go on.
    Registers r = RegistersWithAx(0x0000);
    Interrupt<0x23>(r);
    Line("break ignored", NumberText(1));
}

void Tone() {
    Sound(2000);
    Line("speaker on", NumberText(InPort(0x61) & 0x03));
    const uint16_t start = PeekFarWord(0x0040, 0x006C);
    Delay(220);
    const uint16_t ticks = static_cast<uint16_t>(PeekFarWord(0x0040, 0x006C) - start);
    NoSound();
    Line("speaker off", NumberText(InPort(0x61) & 0x03));
    Line("delay ticks", NumberText(ticks >= 3 && ticks <= 6 ? 1 : 0));
}
}  // namespace

int main() {
    Text tail;
    ReadCommandTail(tail);
    if (tail.length > 0) {
        Listing();
        ExitProgram(0);
    }
    InitToolkit();
    Line("class", NumberText(AdapterClass()));
    // A shape of its own, which hiding and restoring must give back.
    const uint16_t startShape = 0x0507;
    Registers shape = RegistersWithAx(0x0100);
    shape.cx = startShape;
    Interrupt<0x10>(shape);
    SetCursorVisible(false);
    Line("cursor", NumberText(CursorVisible() ? 1 : 0));
    SetCursorVisible(true);
    shape = RegistersWithAx(0x0300);
    Interrupt<0x10>(shape);
    Line("cursor shape back", NumberText(shape.cx == startShape && CursorVisible() ? 1 : 0));
    SetCursorVisible(false);
    Keys();
    Paths();
    const uint16_t last[] = {EndKey, EnterKey, Stop};
    const uint16_t intoSub[] = {RightKey, RightKey, EnterKey, RightKey, EnterKey, Stop};
    const uint16_t escape[] = {EscKey, Stop};
    const uint16_t none[] = {Stop};
    Pick("*.VGA", AttributeEveryKind, last);
    Pick("*.vga", AttributeEveryKind, intoSub);
    Pick("C:*.VGA", AttributeEveryKind, escape);
    Pick("NEW.VGA", AttributeEveryKind, none);
    Pick("NIGHT.VGA", AttributeEveryKind, last);
    Pick("MISSING\\*.VGA", AttributeEveryKind, none);
    Pick("*.EGA", 0, none);
    const uint16_t typed[] = {0x2D78, 0x1579, EnterKey, Stop};
    const uint16_t enter[] = {EnterKey, Stop};
    const uint16_t dropped[] = {BackspaceKey, EscKey, Stop};
    Edit("ab", typed);
    Edit("  q  ", enter);
    Edit("ab", dropped);
    CriticalErrors();
    Tone();
    ExitProgram(0);
}
