// An X server of a test's own, for tests that play in a real window.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/within.h"

namespace zor::testing {

inline bool on_path(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// What a test that plays in a window lacks, or empty: the tools `make test` installs.
inline std::string missing_window_tools(std::initializer_list<const char*> also = {}) {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdpyinfo", "xdotool"})
        if (!on_path(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    for (const char* tool : also)
        if (!on_path(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    if (missing.empty()) return missing;
    return "no " + missing + " (tools/install-deps.sh --with-window-tools)";
}

// An Xvfb on a display number it picks itself (-displayfd), so that no other run's display is
// taken; kept only once a client has opened it, as a number handed out can still fail to open.
class OwnDisplay {
public:
    OwnDisplay() {
        // A server that failed stays up until the next has started, so that the next takes
        // another number than one that does not open.
        std::vector<pid_t> failed;
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
            start();
            if (display_.empty() && pid_ > 0) failed.push_back(pid_);
            if (display_.empty()) pid_ = -1;
        }
        for (const pid_t pid : failed) end(pid);
    }
    ~OwnDisplay() { stop(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // Empty when no server could be had; `problem()` then says why.
    const std::string& name() const { return display_; }
    const std::string& problem() const { return problem_; }

private:
    void start() {
        // One start at a time across the suite's processes, never waited on for long: two
        // servers picking their numbers together may both try the same one.
        const int lock =
            open("/tmp/zorubaton-own-display.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (lock >= 0)
            within(std::chrono::seconds(30), [&] { return flock(lock, LOCK_EX | LOCK_NB) == 0; });
        int fds[2];
        if (pipe(fds) != 0) {
            problem_ = "no pipe for Xvfb's display number";
            if (lock >= 0) close(lock);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: by default the server resets as its last client goes, and a client
            // that connects meanwhile (the game, after a look by xdotool) is refused.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes in two writes, then its newline: a pipe closed before the newline
        // came makes the server's second write fail, and it ends.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        const std::string name = ":" + std::to_string(std::atoi(number.c_str()));
        if (number.find('\n') == std::string::npos) {
            problem_ = number.empty() ? "Xvfb gave no display number in 30 s"
                                      : "Xvfb ended before it had said its display number";
        } else if (ended(pid_)) {
            problem_ = "Xvfb ended after it took " + name;
            pid_ = -1;
        } else if (const std::string said = client_error(name); !said.empty()) {
            problem_ = problem_ + (problem_.empty() ? "" : "; ") + "Xvfb took " + name +
                       ", which a client could not open: " + said;
        } else {
            display_ = name;
        }
        if (lock >= 0) close(lock);
    }
    // What xdpyinfo said when it could not open `name`, or empty once it did.
    static std::string client_error(const std::string& name) {
        std::string said;
        FILE* out =
            popen(("timeout 20 xdpyinfo -display " + name + " 2>&1 >/dev/null").c_str(), "r");
        if (!out) return "no xdpyinfo";
        char buf[256];
        while (std::fgets(buf, sizeof buf, out)) said += buf;
        const int status = pclose(out);
        if (status == 0) return "";
        while (!said.empty() && said.back() == '\n') said.pop_back();
        return said.empty() ? "xdpyinfo ended with status " + std::to_string(status) : said;
    }
    // A server that ended is reaped here, so that it is not taken for one still running.
    static bool ended(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }
    static void end(pid_t pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    void stop() {
        if (pid_ > 0) end(pid_);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
};

// A window manager on that display, for what X11 does only through one (fullscreen).
class OwnWindowManager {
public:
    explicit OwnWindowManager(const std::string& display) {
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("DISPLAY", display.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // It has taken the screen once it names its check window on the root: a window
        // mapped before that would be placed by no one.
        const std::string ask = "DISPLAY=" + display +
                                " timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |"
                                " grep -q 'window id'";
        running_ = within(std::chrono::seconds(30), [&] { return std::system(ask.c_str()) == 0; });
    }
    ~OwnWindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    OwnWindowManager(const OwnWindowManager&) = delete;
    OwnWindowManager& operator=(const OwnWindowManager&) = delete;

    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace zor::testing
