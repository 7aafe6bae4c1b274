// The colors the controlling terminal shows now, asked with OSC 4 (and
// OSC 10 and 11 for its default foreground and background).
#pragma once
#include <optional>
#include <string>

#include "host_programs/rgbtheme/theme.h"

struct TerminalAnswers {
    FoundColors colors;
    std::optional<Rgb> foreground, background;
    // Answers "ESC ] 4 ; rgb:..." without the color's number, as tmux 3.3
    // gives them: which colors they are is not known, so none is taken.
    int unnumbered = 0;
};

// The colors in a terminal's answers, "ESC ] 4 ; N ; rgb:R/G/B" ended by
// ST or BEL, each beam 1 to 4 hex digits (scaled to 8 bits as X does);
// anything else in the bytes is passed over.
TerminalAnswers ColorsOfAnswers(const std::string& bytes);

// The answers of the controlling terminal, or a Refusal when there is
// none or the program is not in its foreground.
TerminalAnswers AskedTerminalColors();
