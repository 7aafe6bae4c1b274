// Which terminal a program runs in, as far as its environment tells: what
// some terminals do their own way (take colors through a profile, keep
// their background, ignore a bare reset) is chosen by it.
#pragma once

// What the environment says of the terminal; each may be null: TERM, TMUX
// and STY (GNU screen's session name), then the variables Konsole, tilix
// and mlterm set in their sessions.
struct TerminalNames {
    const char* term;
    const char* tmux;
    const char* sty;
    // Named only where a terminal's own variables matter.
    const char* konsole = nullptr;  // KONSOLE_VERSION
    const char* tilix = nullptr;    // TILIX_ID
    const char* mlterm = nullptr;   // MLTERM
};

// The environment of this process.
TerminalNames EnvironmentTerminalNames();

enum class TerminalFamily { Other, Multiplexer, Konsole, Tilix, Urxvt, St, Mlterm };

// How a terminal gives its own colors back.
enum class ReleaseWay {
    Resets,       // OSC 104, 110 and 111
    EachColor,    // OSC 104;n for each color; the defaults from the colors kept
    KeptColors,   // every color from the colors kept before the first painting
    KonsoleProfile,  // the color scheme of Konsole's default profile
};

struct FamilyWays {
    TerminalFamily family;
    ReleaseWay release;
    // Whether the terminal shows a default background that was set: where it
    // does not, the default foreground is left too, so that text stays
    // readable on the background the terminal keeps.
    bool showsDefaultBackground;
};

// A multiplexer (tmux, GNU screen) first: inside one the outer terminal's
// variables are inherited but the pane is what takes the colors.
TerminalFamily FamilyFor(const TerminalNames& names);
const FamilyWays& WaysOf(TerminalFamily family);
// Whether the terminal's own colors must be kept before it is first
// painted, for a release to give them back.
bool KeepsOwnColors(TerminalFamily family);
