#include "platform/host/terminal/terminal_family.h"

#include <stdlib.h>
#include <string.h>

namespace {

bool Set(const char* variable) { return variable != nullptr && variable[0] != '\0'; }
bool StartsWith(const char* text, const char* start) {
    return text != nullptr && strncmp(text, start, strlen(start)) == 0;
}

// As measured: Konsole ignores OSC 4, 10, 11 and 104 but changes a
// session's profile, and answers a color query with its built-in colors,
// not its scheme's; tilix keeps drawing its own background; urxvt ignores
// OSC 104, 110 and 111 in every form and answers no query for its default
// colors; st takes OSC 104;n but ignores a bare OSC 104 and OSC 110 and
// 111; mlterm too, but its OSC 104;8 gives another gray than it started
// with.
const FamilyWays Ways[] = {
    {TerminalFamily::Other, ReleaseWay::Resets, true},
    {TerminalFamily::Multiplexer, ReleaseWay::Resets, true},
    {TerminalFamily::Konsole, ReleaseWay::KonsoleProfile, true},
    {TerminalFamily::Tilix, ReleaseWay::Resets, false},
    {TerminalFamily::Urxvt, ReleaseWay::KeptColors, true},
    {TerminalFamily::St, ReleaseWay::EachColor, true},
    {TerminalFamily::Mlterm, ReleaseWay::KeptColors, true},
};

}  // namespace

TerminalNames EnvironmentTerminalNames() {
    return TerminalNames{getenv("TERM"),          getenv("TMUX"),     getenv("STY"),
                         getenv("KONSOLE_VERSION"), getenv("TILIX_ID"), getenv("MLTERM")};
}

TerminalFamily FamilyFor(const TerminalNames& names) {
    const char* term = names.term;
    if (Set(names.tmux) || Set(names.sty) || StartsWith(term, "tmux") || StartsWith(term, "screen"))
        return TerminalFamily::Multiplexer;
    if (Set(names.konsole) || StartsWith(term, "konsole")) return TerminalFamily::Konsole;
    if (Set(names.tilix)) return TerminalFamily::Tilix;
    if (StartsWith(term, "rxvt")) return TerminalFamily::Urxvt;
    if (term != nullptr && (strcmp(term, "st") == 0 || StartsWith(term, "st-"))) return TerminalFamily::St;
    if (Set(names.mlterm) || StartsWith(term, "mlterm")) return TerminalFamily::Mlterm;
    return TerminalFamily::Other;
}

const FamilyWays& WaysOf(TerminalFamily family) {
    for (const FamilyWays& ways : Ways)
        if (ways.family == family) return ways;
    return Ways[0];
}

bool KeepsOwnColors(TerminalFamily family) {
    const ReleaseWay way = WaysOf(family).release;
    return way == ReleaseWay::EachColor || way == ReleaseWay::KeptColors;
}
