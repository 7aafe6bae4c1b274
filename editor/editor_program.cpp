#include "editor/editor_program.h"

#include "base/key_codes.h"
#include "editor/editor_family.h"
#include "editor/file_dialogs.h"
#include "editor/screen_frame.h"
#include "platform/display.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "toolkit/screen_setup.h"
#include "toolkit/toolkit_start.h"

namespace {
const uint8_t SelectorLeft = 1;
const uint8_t SelectorTop = 13;

EditorState Editor;
bool leaving = false;

void Leave() { leaving = true; }

void DrawInfo() { DrawInfoWindow(BannerText, AdapterClass(), Editor.fileName); }
void DrawPanel() { RegisterPanel(SelectorLeft, SelectorTop, Editor.color, Editor.beam); }
void DrawSelector() { DrawColorSelector(SelectorLeft, SelectorTop, Editor.color, Editor.beam, RegisterPanel); }

void SelectColor(uint8_t color) {
    Editor.color = color & 15;
    DrawSelector();
}

void NextColor() { SelectColor(static_cast<uint8_t>(Editor.color + 1)); }
void PreviousColor() { SelectColor(static_cast<uint8_t>(Editor.color + 15)); }

void SelectBeam(Beam beam) {
    Editor.beam = beam;
    DrawPanel();
}

void PreviousBeam() { SelectBeam(Editor.beam == BeamRed ? BeamBlue : Editor.beam - 1); }
void NextBeam() { SelectBeam(Editor.beam == BeamBlue ? BeamRed : Editor.beam + 1); }

void Step(bool up) {
    if (StepBeam(Editor.color, Editor.beam, up)) DrawStep(SelectorLeft, SelectorTop, Editor.color, Editor.beam);
}

void StepDown() { Step(false); }
void StepUp() { Step(true); }

void Reset() {
    ResetToDefault(Editor.color);
    DrawPanel();
}

void Save() {
    SaveDialog(Editor.fileName);
    DrawInfo();
}

void Load() {
    LoadDialog(Editor.fileName);
    DrawInfo();
    DrawPanel();
}

struct KeyBinding {
    uint16_t code;
    void (*action)();
};

// Whole BIOS codes: the main keyboard's + and - carry other scan codes than
// the gray keys, and Ctrl-Break arrives as 0, which matches nothing.
const KeyBinding KeyTable[] = {
    {EscKey, Leave},
    {RightKey, NextColor},
    {LeftKey, PreviousColor},
    {UpKey, PreviousBeam},
    {DownKey, NextBeam},
    {GrayMinusKey, StepDown},
    {GrayPlusKey, StepUp},
    {F5Key, Reset},
    {F2Key, Save},
    {F3Key, Load},
};

void StartUp() {
    InitToolkit();
    SetClearColors(7, 0);
    ClearScreen();
    SetCursorVisible(false);
    ForgetFile(Editor.fileName);
    SetDisplayBlinking(false);
    StartWorkingSet();
    DrawInfo();
    DrawColorMap(63, 2);
}

// Each key: read, acted on (the model's step and its drawing), and before
// the next wait the frame that shows it all.
void KeyLoop() {
    Editor.color = 0;
    Editor.beam = BeamRed;
    leaving = false;
    WriteWorkingSet();
    DrawSelector();
    while (!leaving) {
        PresentFrame();
        const uint16_t code = ReadKey();
        for (const KeyBinding& binding : KeyTable) {
            if (binding.code != code) continue;
            binding.action();
            break;
        }
    }
}

// The colors stay as edited: nothing is restored or saved.
void End() {
    SetClearColors(7, 0);
    ClearScreen();
    SetDisplayBlinking(true);
    SetCursorVisible(true);
}
}  // namespace

int RunEditor() {
    StartUp();
    KeyLoop();
    End();
    return 0;
}

const EditorState& RunningEditor() { return Editor; }
