// A copy of the game binary in its headless driver, fed its script a few lines at a time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/game_process.h"

namespace zor::testing {

// One running game; its stderr is the test's.
class Copy {
public:
    // `before` runs the game through another program (setpriv), or nothing.
    Copy(const std::string& store, const std::string& now,
         const std::vector<std::string>& before = {})
        : process_(program_of(before), arguments_of(before, store, now)) {}
    ~Copy() { finish(); }

    // Runs the lines and waits until the copy has done them: the dump after them.
    std::string run(const std::string& lines) {
        send(lines);
        return done();
    }
    // Hands the copy the lines without waiting for it.
    void send(const std::string& lines) {
        if (!process_.input()) return;
        std::fputs((lines + "dump\n").c_str(), process_.input());
        std::fflush(process_.input());
    }
    // Whether the copy has printed what it was sent, without waiting.
    bool answered() const { return process_.answered(); }
    // Waits until the copy has done what it was sent: the dump after it.
    std::string done() {
        char buffer[1 << 16];
        std::string line;
        while (process_.output() && std::fgets(buffer, sizeof buffer, process_.output())) {
            line += buffer;
            if (line.back() == '\n') break;
        }
        if (line.empty()) ADD_FAILURE() << "the copy ended early";
        return line;
    }
    long pid() const { return process_.id(); }
    // It ends once its input closes; one that does not is stopped.
    int finish() {
        if (finished_) return status_;
        finished_ = true;
        status_ = process_.finish(std::chrono::seconds(60));
        if (status_ == 128)
            ADD_FAILURE() << "the copy did not exit by itself within 60 s of its input closing";
        return status_;
    }

private:
    static std::string program_of(const std::vector<std::string>& before) {
        return before.empty() ? game_program() : before.front();
    }
    static std::vector<std::string> arguments_of(const std::vector<std::string>& before,
                                                 const std::string& store, const std::string& now) {
        std::vector<std::string> words;
        if (!before.empty()) {
            words.assign(before.begin() + 1, before.end());
            words.push_back(game_program());
        }
        words.insert(words.end(), {"--headless", "--seed", "11", "--now", now, "--store", store});
        return words;
    }

    ChildProcess process_;
    bool finished_ = false;
    int status_ = -1;
};

}  // namespace zor::testing
