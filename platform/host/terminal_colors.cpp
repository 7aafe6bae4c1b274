#include "platform/host/terminal_colors.h"

#include "platform/host/terminal/konsole_scheme.h"
#include "platform/host/terminal/own_colors.h"
#include "platform/host/terminal/terminal_answers.h"
#include "platform/host/terminal_query.h"
#include "platform/host/terminfo_initc.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

// The two forms of initc that the colors are sent in.
struct InitcForm {
    const char* start;
    ColorSetting setting;
};

const InitcForm InitcForms[] = {
    {"\033]4;", ColorSetting::Osc4},
    {"\033]P", ColorSetting::LinuxConsole},
};

bool StartsWith(const char* text, const char* start) { return strncmp(text, start, strlen(start)) == 0; }
bool Set(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

// An operating system command in the setting's form: inside GNU screen
// wrapped in its pass-through, where the inner command ends with BEL, as
// an ESC \ would end the pass-through early.
int Osc(ColorSetting setting, const char* body, char* out) {
    if (setting == ColorSetting::ScreenPassThrough) return sprintf(out, "\033P\033]%s\a\033\\", body);
    return sprintf(out, "\033]%s\033\\", body);
}

bool TakesOsc(ColorSetting setting) {
    return setting == ColorSetting::Osc4 || setting == ColorSetting::ScreenPassThrough;
}

int Rgb8Osc(ColorSetting setting, const char* what, const uint8_t rgb8[3], char* out) {
    char body[40];
    (void)snprintf(body, sizeof body, "%s;rgb:%02X/%02X/%02X", what, rgb8[0], rgb8[1], rgb8[2]);
    return Osc(setting, body, out);
}

int RgbOsc(ColorSetting setting, const char* what, const uint8_t rgb6[3], char* out) {
    const uint8_t rgb8[3] = {ScaledBeam(rgb6[0]), ScaledBeam(rgb6[1]), ScaledBeam(rgb6[2])};
    return Rgb8Osc(setting, what, rgb8, out);
}

// The OSC that sets a place (an ANSI color, the default foreground or
// background) to 8-bit beams.
int PlaceOsc(ColorSetting setting, int place, const uint8_t rgb8[3], char* out) {
    char what[8];
    if (place == ForegroundPlace) return Rgb8Osc(setting, "10", rgb8, out);
    if (place == BackgroundPlace) return Rgb8Osc(setting, "11", rgb8, out);
    (void)snprintf(what, sizeof what, "4;%d", place);
    return Rgb8Osc(setting, what, rgb8, out);
}

struct Sent {
    bool valid;
    uint8_t rgb[3];
};

// What this process last sent for each text color.
Sent sent[16];
const int DefaultForeground = 7, DefaultBackground = 0;

const uint8_t* ShownTriple(const AdapterState& state, int color) {
    return state.dac[state.palette[color]];
}

bool Differs(const AdapterState& state, int color) {
    return !sent[color].valid || memcmp(sent[color].rgb, ShownTriple(state, color), 3) != 0;
}

int tty = -1;

// The controlling terminal, opened once; -1 without one.
int Tty() {
    if (tty < 0) tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return tty;
}

// Only the terminal's foreground may ask (a program in the background
// would be stopped for changing the modes).
bool InForeground() { return tcgetpgrp(tty) == getpgrp(); }

TerminalFamily family = TerminalFamily::Other;
bool answeredQuery = false;
bool painted = false;
const char* termName = "";

void CannotChange() {
    (void)fprintf(stderr, "this terminal cannot change its colors (TERM=%s)\n", termName);
}

// The setting for the controlling terminal, found once; a terminal that
// cannot take colors is named once.
ColorSetting& TtySetting() {
    static bool found = false;
    static ColorSetting setting = ColorSetting::None;
    if (found) return setting;
    found = true;
    const TerminalNames names = EnvironmentTerminalNames();
    termName = names.term == nullptr ? "" : names.term;
    family = FamilyFor(names);
    setting = ColorSettingFor(names);
    if (setting == ColorSetting::AskTerminal) {
        // One in the background leaves the colors alone and says nothing.
        if (!InForeground()) return setting = ColorSetting::None;
        answeredQuery = TerminalAnswersColorQuery(tty);
        setting = answeredQuery ? ColorSetting::Osc4 : ColorSetting::None;
    }
    if (setting == ColorSetting::None) CannotChange();
    return setting;
}

void SendAll(const char* bytes, int length) {
    while (length > 0) {
        const ssize_t put = write(tty, bytes, static_cast<size_t>(length));
        if (put <= 0) return;
        bytes += put;
        length -= static_cast<int>(put);
    }
}

// Asks the terminal for the places marked in wanted; the palette knows
// those that were answered.
void AskColors(const bool wanted[TerminalColorCount], TerminalPalette& palette) {
    char questions[TerminalColorCount * 16];
    int length = 0;
    for (int place = 0; place < TerminalColorCount; ++place)
        if (wanted[place]) length += ColorQuestion(place, questions + length);
    questions[length] = '\0';
    char answers[TerminalColorCount * 64];
    const int count = AskTerminal(tty, questions, ColorQueryMilliseconds, answers, sizeof answers);
    for (int place = 0; place < TerminalColorCount; ++place)
        palette.known[place] = wanted[place] && count > 0 && FindColorAnswer(answers, count, place, palette.rgb[place]);
}

// Before a terminal that cannot reset its colors is first painted, what it
// shows is asked and kept, once per terminal.
void KeepColorsBeforePainting() {
    char path[4096];
    TerminalPalette palette = {};
    if (!KeepsOwnColors(family) || !InForeground() || !OwnColorsPath(path, sizeof path) ||
        ReadOwnColors(path, palette))
        return;
    bool all[TerminalColorCount];
    for (bool& place : all) place = true;
    AskColors(all, palette);
    bool any = false;
    for (bool known : palette.known) any |= known;
    if (any) (void)KeepOwnColors(path, palette);
}

// A terminal may take the sets without a word and show none of them:
// what it answers for the places just sent tells. One that answers no
// query is taken at its word.
bool TookColors(const TerminalPalette& expected) {
    TerminalPalette answered = {};
    AskColors(expected.known, answered);
    for (int place = 0; place < TerminalColorCount; ++place) {
        if (!answered.known[place]) continue;
        for (int beam = 0; beam < 3; ++beam) {
            const int difference = answered.rgb[place][beam] - expected.rgb[place][beam];
            if (difference > 1 || difference < -1) return false;
        }
    }
    return true;
}

bool ReadsBack(ColorSetting setting) {
    return setting == ColorSetting::Osc4 && family != TerminalFamily::Multiplexer && InForeground();
}

void Note(TerminalPalette& palette, int place, const uint8_t rgb6[3]) {
    palette.known[place] = true;
    for (int beam = 0; beam < 3; ++beam) palette.rgb[place][beam] = ScaledBeam(rgb6[beam]);
}

}  // namespace

ColorSetting ColorSettingFor(const TerminalNames& names) {
    const char* term = names.term;
    if (!Set(term) || strcmp(term, "dumb") == 0) return ColorSetting::None;
    const bool tmux = Set(names.tmux) || StartsWith(term, "tmux");
    if (!tmux && (Set(names.sty) || StartsWith(term, "screen"))) return ColorSetting::ScreenPassThrough;
    // tmux takes OSC 4 for its pane, but answers a query only for a color
    // set there before: a fresh pane would seem not to take colors.
    if (tmux) return ColorSetting::Osc4;
    if (Set(names.konsole)) return ColorSetting::KonsoleProfile;
    char initc[256];
    if (FindInitc(term, initc, sizeof initc) == EntryLookup::HasInitc)
        for (const InitcForm& form : InitcForms)
            if (StartsWith(initc, form.start)) return form.setting;
    if (StartsWith(term, "linux")) return ColorSetting::LinuxConsole;
    return ColorSetting::AskTerminal;
}

int ColorSequence(ColorSetting setting, uint8_t n, const uint8_t rgb6[3], char* out) {
    if (setting == ColorSetting::LinuxConsole)
        return sprintf(out, "\033]P%x%02x%02x%02x", n & 0x0F, ScaledBeam(rgb6[0]), ScaledBeam(rgb6[1]), ScaledBeam(rgb6[2]));
    if (!TakesOsc(setting)) return 0;
    char what[8];
    (void)snprintf(what, sizeof what, "4;%u", n);
    return RgbOsc(setting, what, rgb6, out);
}

int DefaultColorSequence(ColorSetting setting, bool background, const uint8_t rgb6[3], char* out) {
    if (!TakesOsc(setting)) return 0;
    return RgbOsc(setting, background ? "11" : "10", rgb6, out);
}

int ReleaseSequence(ColorSetting setting, char* out) {
    if (setting == ColorSetting::LinuxConsole) return sprintf(out, "\033]R");
    if (!TakesOsc(setting)) return 0;
    int length = 0;
    const char* const resets[] = {"104", "110", "111"};  // palette, foreground, background
    for (const char* body : resets) length += Osc(setting, body, out + length);
    return length;
}

int EachColorReleaseSequence(ColorSetting setting, char* out) {
    if (!TakesOsc(setting)) return 0;
    int length = 0;
    for (int n = 0; n < 16; ++n) {
        char body[8];
        (void)snprintf(body, sizeof body, "104;%d", n);
        length += Osc(setting, body, out + length);
    }
    return length;
}

void ShowAdapterColors(const AdapterState& state) {
    bool changed = false;
    for (int color = 0; color < 16; ++color) changed |= Differs(state, color);
    if (!changed || Tty() < 0) return;
    ColorSetting& setting = TtySetting();
    if (setting == ColorSetting::None) return;
    const bool first = !painted;
    if (first) KeepColorsBeforePainting();
    painted = true;
    const bool konsole = setting == ColorSetting::KonsoleProfile;
    const bool defaults = (konsole || Differs(state, DefaultForeground) || Differs(state, DefaultBackground)) &&
                          WaysOf(family).showsDefaultBackground;
    TerminalPalette palette = {};
    char out[TerminalColorCount * 64 + 128];
    int length = 0;
    for (int color = 0; color < 16; ++color) {
        // A Konsole scheme holds every color at once.
        if (!konsole && !Differs(state, color)) continue;
        const uint8_t* rgb = ShownTriple(state, color);
        Note(palette, PcToAnsi[color], rgb);
        length += ColorSequence(setting, PcToAnsi[color], rgb, out + length);
        sent[color].valid = true;
        memcpy(sent[color].rgb, rgb, 3);
    }
    if (defaults) {
        Note(palette, ForegroundPlace, ShownTriple(state, DefaultForeground));
        Note(palette, BackgroundPlace, ShownTriple(state, DefaultBackground));
        length += DefaultColorSequence(setting, false, ShownTriple(state, DefaultForeground), out + length);
        length += DefaultColorSequence(setting, true, ShownTriple(state, DefaultBackground), out + length);
    }
    if (konsole) length = KonsoleSchemeSequence(palette, out);
    SendAll(out, length);
    if ((konsole && length == 0) || (first && ReadsBack(setting) && !TookColors(palette))) {
        CannotChange();
        setting = ColorSetting::None;
    }
}

bool TerminalTakesColors() { return Tty() >= 0 && TtySetting() != ColorSetting::None; }

bool TerminalShowsSixteenColors() {
    if (Tty() < 0) return false;
    (void)TtySetting();
    return answeredQuery || family == TerminalFamily::Mlterm || family == TerminalFamily::Konsole;
}

// A terminal that ignores the sets has nothing to give back: one color
// set to a value of the probe's and read back tells. What the release
// sends next puts that color right again.
bool IgnoresSets(ColorSetting setting) {
    if (!ReadsBack(setting)) return false;
    TerminalPalette probe = {};
    probe.known[15] = true;
    const uint8_t unlikely[3] = {1, 2, 3};
    memcpy(probe.rgb[15], unlikely, 3);
    char out[64];
    SendAll(out, PlaceOsc(setting, 15, probe.rgb[15], out));
    return !TookColors(probe);
}

Release ReleaseTerminalColors() {
    if (Tty() < 0) return Release::Nothing;
    ColorSetting& setting = TtySetting();
    if (setting == ColorSetting::None) return Release::Nothing;
    for (Sent& color : sent) color.valid = false;
    const ReleaseWay way = setting == ColorSetting::LinuxConsole ? ReleaseWay::Resets : WaysOf(family).release;
    char out[TerminalColorCount * 64 + 128];
    if (way == ReleaseWay::KonsoleProfile) {
        SendAll(out, KonsoleProfileSequence(out));
        return Release::Done;
    }
    TerminalPalette own = {};
    char path[4096];
    if (way != ReleaseWay::Resets && !(OwnColorsPath(path, sizeof path) && ReadOwnColors(path, own)))
        own = TerminalPalette{};
    // Without color 15 kept, the probe could not be taken back.
    const bool probes = way != ReleaseWay::KeptColors || own.known[15];
    if (probes && IgnoresSets(setting)) {
        CannotChange();
        setting = ColorSetting::None;
        return Release::Nothing;
    }
    if (way == ReleaseWay::Resets) {
        SendAll(out, ReleaseSequence(setting, out));
        return Release::Done;
    }
    int length = way == ReleaseWay::EachColor ? EachColorReleaseSequence(setting, out) : 0;
    int given = way == ReleaseWay::EachColor ? 16 : 0;
    const int first = way == ReleaseWay::EachColor ? ForegroundPlace : 0;
    for (int place = first; place < TerminalColorCount; ++place) {
        if (!own.known[place]) continue;
        length += PlaceOsc(setting, place, own.rgb[place], out + length);
        ++given;
    }
    SendAll(out, length);
    if (given == TerminalColorCount) return Release::Done;
    return given > 0 ? Release::Partly : Release::Nothing;
}
