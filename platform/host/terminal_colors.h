// The controlling terminal's 16 colors as the simulated adapter shows the
// text colors.
#pragma once
#include "platform/host/adapter_model.h"
#include "platform/host/ansi_colors.h"
#include "platform/host/terminal/terminal_family.h"


// The terminal's way of setting a color. AskTerminal: OSC 4 if the
// terminal answers a query for a color, nothing otherwise. KonsoleProfile:
// a color scheme that Konsole's profile takes.
enum class ColorSetting { None, Osc4, LinuxConsole, ScreenPassThrough, AskTerminal, KonsoleProfile };

// Most specific first: inside GNU screen its pass-through, whatever the
// entry says (screen swallows a bare OSC 4); inside tmux OSC 4; Konsole's
// profile; the form of the terminfo entry's initc; the linux console by
// its name; otherwise ask.
ColorSetting ColorSettingFor(const TerminalNames& names);

// Each writes into out the sequence for the setting and returns its
// length (0 where the setting has none). out holds at least 64 bytes.
// Sets ANSI color n.
int ColorSequence(ColorSetting setting, uint8_t n, const uint8_t rgb6[3], char* out);
// Sets the default foreground (background false) or background: the
// linux console's defaults are colors 7 and 0 already.
int DefaultColorSequence(ColorSetting setting, bool background, const uint8_t rgb6[3], char* out);
// Gives the terminal its own palette and default colors back where the
// terminal resets them itself (OSC 104, 110, 111; the console's ESC ] R).
int ReleaseSequence(ColorSetting setting, char* out);
// The same for a terminal that resets only one color at a time (OSC 104;n).
int EachColorReleaseSequence(ColorSetting setting, char* out);

// Sends to the controlling terminal the text colors that differ from what
// this process last sent (all of them the first time), and its default
// foreground and background as text colors 7 and 0. Nothing happens
// without a controlling terminal; a terminal that cannot take colors is
// named once on standard error, and so is one that, read back after the
// first painting, turns out to have ignored them.
void ShowAdapterColors(const AdapterState& state);

// Whether the controlling terminal takes colors, as far as painting it
// showed.
bool TerminalTakesColors();

// Whether the terminal is known to show sixteen colors whatever its
// terminfo entry says: it answered the color query, or it is one that does.
bool TerminalShowsSixteenColors();

enum class Release { Done, Partly, Nothing };
// Gives the controlling terminal its own colors back: Partly where its
// default colors could not be, Nothing where it has no terminal, cannot
// change its colors, or nothing was kept to give back.
Release ReleaseTerminalColors();
