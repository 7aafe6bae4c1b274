#include "platform/host/terminal_query.h"

#include <poll.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

const char ColorQuery[] = "\033]4;0;?\033\\";
const char AttributesRequest[] = "\033[c";

long NowMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Reads the answers until the attributes answer ends them or the wait is
// over; returns how many bytes came.
int ReadAnswers(int fd, int milliseconds, char* bytes, int size) {
    const long deadline = NowMilliseconds() + milliseconds;
    int count = 0;
    while (count < size) {
        const long left = deadline - NowMilliseconds();
        if (left <= 0) break;
        struct pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = read(fd, bytes + count, static_cast<size_t>(size - count));
        if (got <= 0) break;
        count += static_cast<int>(got);
        if (EndsWithAttributes(bytes, count)) break;
    }
    return count;
}

}  // namespace

bool HoldsColorAnswer(const char* bytes, int count) {
    for (int i = 0; i + 4 <= count; ++i)
        if (memcmp(bytes + i, "\033]4;", 4) == 0) return true;
    return false;
}

bool EndsWithAttributes(const char* bytes, int count) {
    if (count < 4 || bytes[count - 1] != 'c') return false;
    int i = count - 2;
    while (i >= 0 && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) --i;
    return i >= 2 && bytes[i] == '?' && bytes[i - 1] == '[' && bytes[i - 2] == '\033';
}

int AskTerminal(int fd, const char* query, int milliseconds, char* answers, int size) {
    struct termios saved;
    if (tcgetattr(fd, &saved) != 0) return -1;
    // A signal that ends the program while the modes are changed would
    // leave the terminal without echo: it waits until they are back.
    sigset_t ending, before;
    sigemptyset(&ending);
    const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
    for (int signal : endingSignals) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    int count = 0;
    if (tcsetattr(fd, TCSANOW, &quiet) == 0) {
        const size_t length = strlen(query);
        if (write(fd, query, length) == static_cast<ssize_t>(length) &&
            write(fd, AttributesRequest, sizeof AttributesRequest - 1) ==
                static_cast<ssize_t>(sizeof AttributesRequest - 1))
            count = ReadAnswers(fd, milliseconds, answers, size);
        (void)tcsetattr(fd, TCSANOW, &saved);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return count;
}

bool TerminalAnswersColorQuery(int fd) {
    char answers[512];
    const int count = AskTerminal(fd, ColorQuery, ColorQueryMilliseconds, answers, sizeof answers);
    return count > 0 && HoldsColorAnswer(answers, count);
}
