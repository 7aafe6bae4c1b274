#include "editor_harness.h"

#include "editor/editor_program.h"
#include "editor/frame_sets.h"
#include "platform/screen_program.h"
#include "platform/display.h"
#include "platform/speaker.h"
#include "tests/support/recorded_bios.h"
#include "tests/support/screen_reading.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/text_string.h"

namespace {
EditorRun* current;

// Typed() marks its characters with this high byte; the harness hands them
// to the key script as typed text, which gives each its scan code.
const uint16_t TypedMark = 0xFF00;

bool PaletteService(uint16_t ax) {
    return ax == 0x1000 || ax == 0x1007 || ax == 0x1010 || ax == 0x1015;
}

size_t PaletteCallCount() {
    size_t count = 0;
    for (uint16_t i = 0; i < RecordedCallCount(); ++i)
        if (PaletteService(RecordedCallAt(i).in.ax)) ++count;
    return count;
}

void Record(Moment::Kind kind, uint16_t value) {
    if (current == nullptr) return;
    Moment m;
    m.kind = kind;
    m.value = value;
    m.cells = AllCells();
    m.biosCalls = PaletteCallCount();
    m.fileName = StringOf(RunningEditor().fileName);
    current->moments.push_back(m);
}

void LoadScript(const std::vector<uint16_t>& keys) {
    ScriptKeys({});
    for (uint16_t code : keys) {
        if ((code & 0xFF00) == TypedMark) {
            const char text[2] = {static_cast<char>(code & 0xFF), '\0'};
            ScriptTypedText(text);
        } else {
            ScriptKey(code);
        }
    }
    ScriptKey(EscKey);
}
}  // namespace

// The adapter class the toolkit finds is the recorded adapter's, as the test
// set it up.
uint8_t DetectAdapterClass() { return RecordedAdapter().adapterClass; }
// The editors' start that claims the terminal: these runs have none.
void StartScreenProgram() {}

// The speaker of this harness records the screen with each call.
void SoundOn(uint16_t hertz) { Record(Moment::ToneOn, hertz); }
void SoundOff() { Record(Moment::ToneOff, 0); }
void WaitMilliseconds(uint16_t milliseconds) { Record(Moment::Wait, milliseconds); }

std::vector<uint16_t> Typed(const std::string& text) {
    std::vector<uint16_t> codes;
    for (char c : text) codes.push_back(static_cast<uint16_t>(TypedMark | static_cast<uint8_t>(c)));
    return codes;
}

std::vector<uint16_t> Erase(int count) { return std::vector<uint16_t>(count, BackspaceKey); }

std::vector<uint16_t> Keys(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

AdapterState& FreshAdapter() {
    ResetRecordedBios();
    return RecordedAdapter();
}

EditorRun RunEditorWith(const std::vector<uint16_t>& keys) {
    EditorRun run;
    LoadScript(keys);
    WhenKeyRead([] { Record(Moment::Key, 0); });
    ForgetRecordedCalls();
    FillCells(0);
    // A process starts with the toolkit's initial frame set.
    UseFrameSet(MixedFrameSet);
    current = &run;
    run.exitCode = RunEditor();
    Record(Moment::Key, 0);  // the screen the program left
    current = nullptr;
    WhenKeyRead(nullptr);
    run.scriptOverrun = ScriptRanOut();
    run.keyReadsWithoutFrame = KeyReadsWithoutFrame();
    for (uint16_t i = 0; i < RecordedCallCount(); ++i) {
        const VideoRegisters& in = RecordedCallAt(i).in;
        if (PaletteService(in.ax)) run.calls.push_back({in.ax, in.bx, in.cx, in.dx});
    }
    return run;
}

const Moment& EditorRun::AtKey(size_t n) const {
    size_t seen = 0;
    for (const Moment& m : moments)
        if (m.kind == Moment::Key && seen++ == n) return m;
    return moments.back();
}

const Moment& EditorRun::AtEnd() const { return moments.back(); }

std::vector<const Moment*> EditorRun::Tones() const {
    std::vector<const Moment*> tones;
    for (const Moment& m : moments)
        if (m.kind != Moment::Key) tones.push_back(&m);
    return tones;
}

std::vector<BiosCall> EditorRun::CallsBetween(const Moment& from, const Moment& to) const {
    return std::vector<BiosCall>(calls.begin() + static_cast<long>(from.biosCalls),
                                 calls.begin() + static_cast<long>(to.biosCalls));
}

uint16_t CellOf(const Moment& m, int row, int column) {
    return m.cells[static_cast<size_t>((row - 1) * ScreenColumns + column - 1)];
}

uint8_t CharOf(const Moment& m, int row, int column) {
    return static_cast<uint8_t>(CellOf(m, row, column) & 0xFF);
}

uint8_t AttributeOf(const Moment& m, int row, int column) {
    return static_cast<uint8_t>(CellOf(m, row, column) >> 8);
}

std::string CharsOf(const Moment& m, int row, int column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(CharOf(m, row, column + i));
    return text;
}

std::vector<std::string> ChangedCells(const Moment& a, const Moment& b) {
    std::vector<std::string> changed;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (CellOf(a, r + 1, c + 1) != CellOf(b, r + 1, c + 1))
                changed.push_back(std::to_string(r + 1) + "," + std::to_string(c + 1));
    return changed;
}
