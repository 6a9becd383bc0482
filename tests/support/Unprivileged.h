// Runs a piece of a test as a user whom file permissions hold back: the tests often run as root, who writes anywhere.
#pragma once

#include <cerrno>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

struct ChildOutcome {
    int code = -1;    // what body returned (0 to 255), or -1 when the child could not run it
    std::string text; // what body gave back in its text
};

// Runs body in a child process; as root the child first becomes the unprivileged user nobody (65534), so that a
// folder without write permission refuses it. The child's memory is its own: body reports through its return value
// and its text, nothing else. Files it must read have to be readable by nobody.
inline ChildOutcome RunWithoutPrivilege(const std::function<int(std::string& text)>& body) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        int code = 255;
        std::string text;
        if (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            try {
                code = body(text);
            } catch (...) {
                text = "body threw";
            }
        } else {
            text = "cannot leave root";
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t written = ::write(channel[1], text.data() + done, text.size() - done);
            if (written < 0 && errno != EINTR) {
                break;
            }
            done += written > 0 ? static_cast<std::size_t>(written) : 0;
        }
        ::_exit(code & 0xFF);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got > 0) {
            outcome.text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(channel[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        outcome.code = WEXITSTATUS(status);
    }
    return outcome;
}

} // namespace velmora::test
