#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// Runs `body` in a forked child. The body reports a broken expectation by returning its text; the
// parent gets that text back ("" when the child finished cleanly).
inline std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string failure = body();
        if (write(fds[1], failure.data(), failure.size()) < 0) _exit(2);
        _exit(failure.empty() ? 0 : 1);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child did not exit normally (status " + std::to_string(status) + ")";
    if (WEXITSTATUS(status) != 0 && report.empty())
        return "child exited with " + std::to_string(WEXITSTATUS(status));
    return report;
}

}  // namespace testsupport

// For RunInChild bodies: returns the failed condition's text and line to the parent.
#define CHILD_EXPECT(cond)                                                                  \
    do {                                                                                    \
        if (!(cond)) return std::string("line ") + std::to_string(__LINE__) + ": " + #cond; \
    } while (0)
