#include "platform/host/terminal_colors.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

const uint8_t PcToAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

namespace {

// How each terminal sets a color (its initc capability). A terminal not
// named here is taken for an xterm-like one; tmux and screen have no initc
// but pass OSC 4 on to their pane.
struct TermSetting {
    const char* prefix;
    ColorSetting setting;
};

const TermSetting TermSettings[] = {
    {"linux", ColorSetting::LinuxConsole},
    {"dumb", ColorSetting::None},
};

struct Sent {
    bool valid;
    uint8_t rgb[3];
};

Sent sent[16];
int tty = -1;

const uint8_t* ShownTriple(const AdapterState& state, int color) {
    return state.dac[state.palette[color]];
}

uint8_t Scaled(uint8_t six) { return static_cast<uint8_t>((six & 0x3F) << 2 | (six & 0x3F) >> 4); }

bool SameLook(const AdapterState& a, const AdapterState& b) {
    for (int color = 0; color < 16; ++color)
        if (memcmp(ShownTriple(a, color), ShownTriple(b, color), 3) != 0) return false;
    return true;
}

}  // namespace

ColorSetting ColorSettingFor(const char* term) {
    if (term == nullptr || term[0] == '\0') return ColorSetting::None;
    for (const TermSetting& entry : TermSettings)
        if (strncmp(term, entry.prefix, strlen(entry.prefix)) == 0) return entry.setting;
    return ColorSetting::Osc4;
}

int ColorSequence(ColorSetting setting, uint8_t n, const uint8_t rgb6[3], char* out) {
    uint8_t r = Scaled(rgb6[0]), g = Scaled(rgb6[1]), b = Scaled(rgb6[2]);
    switch (setting) {
        case ColorSetting::Osc4:
            return sprintf(out, "\033]4;%u;rgb:%02x/%02x/%02x\033\\", n, r, g, b);
        case ColorSetting::LinuxConsole:
            return sprintf(out, "\033]P%X%02X%02X%02X", n & 0x0F, r, g, b);
        case ColorSetting::None:
            break;
    }
    return 0;
}

void ShowAdapterColors(const AdapterState& before, const AdapterState& after) {
    if (SameLook(before, after)) return;
    ColorSetting setting = ColorSettingFor(getenv("TERM"));
    if (setting == ColorSetting::None) return;
    if (tty < 0) tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;
    char out[16 * 32];
    int length = 0;
    for (int color = 0; color < 16; ++color) {
        const uint8_t* rgb = ShownTriple(after, color);
        if (sent[color].valid && memcmp(sent[color].rgb, rgb, 3) == 0) continue;
        length += ColorSequence(setting, PcToAnsi[color], rgb, out + length);
        sent[color].valid = true;
        memcpy(sent[color].rgb, rgb, 3);
    }
    ssize_t ignored = write(tty, out, static_cast<size_t>(length));
    (void)ignored;
}
