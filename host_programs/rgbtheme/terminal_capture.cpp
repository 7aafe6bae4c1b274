#include "host_programs/rgbtheme/terminal_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include "host_programs/rgbtheme/color_text.h"
#include "platform/host/terminal_query.h"

namespace {

// Far longer than a terminal takes; one that answers nothing is known
// at the device attributes answer long before.
const int AnswerMilliseconds = 3000;

// One beam of "rgb:" from its 1..4 hex digits, scaled to 0..255.
std::optional<uint8_t> Beam(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    const unsigned largest = (1u << (4 * digits.size())) - 1;
    return static_cast<uint8_t>((value * 255 + largest / 2) / largest);
}

std::optional<Rgb> XColor(std::string_view spec) {
    if (spec.substr(0, 4) != "rgb:") return std::nullopt;
    spec.remove_prefix(4);
    const size_t first = spec.find('/'), second = spec.find('/', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
    auto r = Beam(spec.substr(0, first)), g = Beam(spec.substr(first + 1, second - first - 1)),
         b = Beam(spec.substr(second + 1));
    if (!r || !g || !b) return std::nullopt;
    return Rgb{*r, *g, *b};
}

std::string Query() {
    std::string query;
    for (int n = 0; n < 16; ++n) query += "\033]4;" + std::to_string(n) + ";?\033\\";
    return query + "\033]10;?\033\\\033]11;?\033\\";
}

}  // namespace

TerminalAnswers ColorsOfAnswers(const std::string& bytes) {
    TerminalAnswers answers;
    const std::string_view all(bytes);
    for (size_t at = all.find("\033]"); at != std::string_view::npos; at = all.find("\033]", at + 2)) {
        std::string_view rest = all.substr(at + 2);
        const size_t end = rest.find_first_of("\033\a");
        if (end == std::string_view::npos) break;
        rest = rest.substr(0, end);
        const size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) continue;
        const std::string_view command = rest.substr(0, semicolon);
        std::string_view value = rest.substr(semicolon + 1);
        if (command == "10" || command == "11") {
            (command == "10" ? answers.foreground : answers.background) = XColor(value);
            continue;
        }
        if (command != "4") continue;
        if (value.substr(0, 4) == "rgb:") {
            ++answers.unnumbered;
            continue;
        }
        const size_t split = value.find(';');
        if (split == std::string_view::npos) continue;
        const std::string_view number = value.substr(0, split);
        for (int n = 0; n < 16; ++n)
            if (number == std::to_string(n)) answers.colors.ansi[n] = XColor(value.substr(split + 1));
    }
    return answers;
}

TerminalAnswers AskedTerminalColors() {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw Refusal{"no controlling terminal to ask"};
    if (tcgetpgrp(fd) != getpgrp()) {
        close(fd);
        throw Refusal{"the terminal can be asked only from its foreground"};
    }
    char bytes[4096];
    const int count = AskTerminal(fd, Query().c_str(), AnswerMilliseconds, bytes, sizeof bytes);
    close(fd);
    if (count < 0) throw Refusal{"the controlling terminal cannot be asked"};
    return ColorsOfAnswers(std::string(bytes, static_cast<size_t>(count)));
}
