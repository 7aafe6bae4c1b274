#include "tests/support/child_process.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// These tests keep the simulated adapter in their own process and in the
// children they start: without a controlling terminal, none of them paints
// the terminal that runs the tests. A test that wants a terminal opens its
// own pseudo-terminal.
bool LeaveControllingTerminal() {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return true;
    const bool left = ioctl(tty, TIOCNOTTY) == 0;
    close(tty);
    return left;
}
const bool leftTerminal = LeaveControllingTerminal();
}  // namespace

ChildResult RunChild(const std::function<void()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-2, ""};
    // The test framework's own pending output must not come out of the child.
    (void)fflush(stdout);
    (void)fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!leftTerminal) (void)setsid();
        close(pipeEnds[0]);
        dup2(pipeEnds[1], 1);
        close(pipeEnds[1]);
        body();
        exit(0);
    }
    close(pipeEnds[1]);
    ChildResult result = {-1, ""};
    char chunk[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], chunk, sizeof chunk)) > 0) result.out.append(chunk, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

int RunProgram(const std::vector<std::string>& argv) {
    return RunChild([&argv] {
               std::vector<char*> args;
               args.reserve(argv.size() + 1);
               for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
               args.push_back(nullptr);
               execvp(args[0], args.data());
               _exit(127);
           })
        .exitCode;
}
