// The game program running as a child, fed on its standard input and read from its standard
// output line by line, on every system.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zor::testing {

class GameProcess {
public:
    // Starts the game program with `arguments`, its standard error to `error_file` when one is
    // named; started() says whether it did.
    explicit GameProcess(const std::vector<std::string>& arguments,
                         const std::string& error_file = "");
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return to_ && from_; }
    std::FILE* input() const { return to_; }
    std::FILE* output() const { return from_; }
    // Ends its input, so that it reads no more.
    void close_input();
    // Closes its input, waits for it to end and gives its exit status (128: it did not exit).
    int finish();

private:
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
    long child_ = -1;  // the process id, or the process handle's value on Windows
    int status_ = -1;
};

}  // namespace zor::testing
