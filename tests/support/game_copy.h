// A copy of the game binary in its headless driver, fed its script a few lines at a time.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/within.h"

namespace zor::testing {

// One running game; its stderr is the test's.
class Copy {
public:
    // `before` runs the game through another program (setpriv), or nothing.
    Copy(const std::string& store, const std::string& now, std::vector<std::string> before = {}) {
        int in[2], out[2];
        // Close-on-exec: a later copy must not hold this one's input open.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            std::vector<std::string> words = std::move(before);
            words.insert(words.end(), {ZOR_GAME_EXE, "--headless", "--seed", "11", "--now", now,
                                       "--store", store});
            std::vector<char*> argv;
            argv.reserve(words.size() + 1);
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Copy() { finish(); }

    // Runs the lines and waits until the copy has done them: the dump after them.
    std::string run(const std::string& lines) {
        send(lines);
        return done();
    }
    // Hands the copy the lines without waiting for it.
    void send(const std::string& lines) {
        std::fputs((lines + "dump\n").c_str(), to_);
        std::fflush(to_);
    }
    // Whether the copy has printed what it was sent, without waiting.
    bool answered() const {
        pollfd ready{fileno(from_), POLLIN, 0};
        return poll(&ready, 1, 0) == 1;
    }
    // Waits until the copy has done what it was sent: the dump after it.
    std::string done() {
        char buffer[1 << 16];
        std::string line;
        while (std::fgets(buffer, sizeof buffer, from_)) {
            line += buffer;
            if (line.back() == '\n') break;
        }
        if (line.empty()) ADD_FAILURE() << "the copy ended early";
        return line;
    }
    pid_t pid() const { return pid_; }
    int finish() {
        if (pid_ <= 0) return status_;
        std::fclose(to_);
        std::fclose(from_);
        // It ends once its input closes; one that does not is stopped.
        int status = 0;
        if (!within(std::chrono::seconds(60),
                    [&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
            ADD_FAILURE() << "the copy did not end in 60 s after its input closed";
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
    int status_ = -1;
};

}  // namespace zor::testing
