// A program running as a child of the test, fed on its standard input and read from its
// standard output, on every system: started, waited for within a bound, or killed.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zor::testing {

// Variables to set in a child's environment; no value removes the variable.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ChildOptions {
    // Its standard error goes there when one is named, else to the test's.
    std::string error_file;
    // Its standard output goes there when one is named, else to output().
    std::string output_file;
    // Where it starts, when not in the test's own working folder.
    std::string working_folder;
    Environment environment;
};

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options = {});
#ifndef _WIN32
    // Runs `body` in a forked copy of this process, its status the child's.
    explicit ChildProcess(const std::function<int()>& body, const ChildOptions& options = {});
#endif
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const {
        return to_ && from_;
    }
    std::FILE* input() const {
        return to_;
    }
    std::FILE* output() const {
        return from_;
    }
    // The system's id of the process while it runs.
    long id() const {
        return id_;
    }
    // Ends its input, so that it reads no more.
    void close_input();
    // Whether its output has something to read now, without waiting.
    bool answered() const;
    // Whether its output has something to read within `limit`.
    bool answers_within(std::chrono::milliseconds limit) const;
    // Whether it has ended within `limit`.
    bool ended_within(std::chrono::milliseconds limit);
    // Ends it at once, as a crash or the task manager would.
    void kill();
    // Whether kill() ended it (and not its own exit).
    bool killed() const {
        return killed_;
    }
    // Closes its input and output, waits up to `limit` for it to end (killing it after) and gives
    // its exit status: 128 when it did not exit by itself.
    int finish(std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    bool reap(std::chrono::milliseconds limit);
#ifndef _WIN32
    // Starts a child set up as `options` say, in which `run` then runs.
    void fork_child(const ChildOptions& options, const std::function<int()>& run);
#endif

    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
    long child_ = -1;  // the process id, or the process handle's value on Windows
    long id_ = -1;
    int status_ = -1;
    bool killed_ = false;
};

// This test program's own path, to run one of its child tasks.
std::string this_program();

}  // namespace zor::testing
