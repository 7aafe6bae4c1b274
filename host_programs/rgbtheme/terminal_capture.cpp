#include "host_programs/rgbtheme/terminal_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/host/terminal/terminal_answers.h"
#include "platform/host/terminal_query.h"

namespace {

// Far longer than a terminal takes; one that answers nothing is known
// at the device attributes answer long before.
const int AnswerMilliseconds = 3000;

// Every place's question: the sixteen colors, then the default foreground
// and background.
std::string Query() {
    std::string query;
    char question[16];
    for (int place = 0; place < TerminalColorCount; ++place)
        query.append(question, static_cast<size_t>(ColorQuestion(place, question)));
    return query;
}

std::optional<Rgb> AnswerFor(const std::string& bytes, int place) {
    uint8_t rgb[3];
    if (!FindColorAnswer(bytes.data(), static_cast<int>(bytes.size()), place, rgb)) return std::nullopt;
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

}  // namespace

TerminalAnswers ColorsOfAnswers(const std::string& bytes) {
    TerminalAnswers answers;
    for (int n = 0; n < 16; ++n) answers.colors.ansi[n] = AnswerFor(bytes, n);
    answers.foreground = AnswerFor(bytes, ForegroundPlace);
    answers.background = AnswerFor(bytes, BackgroundPlace);
    const std::string unnumbered = "\033]4;rgb:";
    for (size_t at = bytes.find(unnumbered); at != std::string::npos; at = bytes.find(unnumbered, at + 1))
        if (bytes.find_first_of("\033\a", at + unnumbered.size()) != std::string::npos) ++answers.unnumbered;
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
