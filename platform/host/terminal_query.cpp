#include "platform/host/terminal_query.h"

#include <poll.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

const char AttributesRequest[] = "\033[c";
const char ColorQuery[] = "\033]4;0;?\033\\";

long NowMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

bool WriteAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t put = write(fd, bytes, length);
        if (put <= 0) return false;
        bytes += put;
        length -= static_cast<size_t>(put);
    }
    return true;
}

// The fewest bytes that could still end an attributes answer from where
// the scan stands: reading no more than that at once never takes what
// follows it, which was typed.
int FewestToEnd(const AttributesScan& scan) { return 4 - scan.state; }

// Reads until the attributes answer ends the answers, the wait is over or
// the read limit is reached; returns how many bytes were kept. The clock
// is asked only when nothing is waiting, so that a long answer costs a
// read per few bytes, not a wait and a clock per byte.
int ReadAnswers(int fd, int milliseconds, char* answers, int size) {
    const long deadline = NowMilliseconds() + milliseconds;
    AttributesScan scan = {0};
    int kept = 0;
    bool waited = false;
    for (int taken = 0; taken < AnswerReadLimit;) {
        char bytes[4];
        const ssize_t got = read(fd, bytes, static_cast<size_t>(FewestToEnd(scan)));
        if (got < 0) break;
        if (got == 0) {
            // Nothing after a wait that said something came: the end of
            // the terminal.
            if (waited) break;
            const long left = deadline - NowMilliseconds();
            if (left <= 0) break;
            struct pollfd ready = {fd, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left)) <= 0 || !(ready.revents & POLLIN)) break;
            waited = true;
            continue;
        }
        waited = false;
        for (ssize_t i = 0; i < got; ++i, ++taken) {
            if (kept < size) answers[kept++] = bytes[i];
            if (ScanAttributes(scan, bytes[i])) return kept;
        }
    }
    return kept;
}

}  // namespace

bool ScanAttributes(AttributesScan& scan, char byte) {
    // 0 nothing, 1 ESC, 2 ESC [, 3 ESC [ ? and parameters.
    if (byte == '\033') {
        scan.state = 1;
        return false;
    }
    if (scan.state == 1) scan.state = byte == '[' ? 2 : 0;
    else if (scan.state == 2) scan.state = byte == '?' ? 3 : 0;
    else if (scan.state == 3) {
        if (byte == 'c') {
            scan.state = 0;
            return true;
        }
        if (!((byte >= '0' && byte <= '9') || byte == ';')) scan.state = 0;
    }
    return false;
}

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
    int kept = -1;
    if (tcsetattr(fd, TCSANOW, &quiet) == 0) {
        if (WriteAll(fd, query, strlen(query)) && WriteAll(fd, AttributesRequest, sizeof AttributesRequest - 1))
            kept = ReadAnswers(fd, milliseconds, answers, size);
        (void)tcsetattr(fd, TCSANOW, &saved);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return kept;
}

bool TerminalAnswersColorQuery(int fd) {
    char answers[512];
    const int count = AskTerminal(fd, ColorQuery, ColorQueryMilliseconds, answers, sizeof answers);
    return count > 0 && HoldsColorAnswer(answers, count);
}
