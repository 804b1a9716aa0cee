// The game program running as a child, fed on its standard input and read from its standard
// output line by line, on every system.
#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"

namespace zor::testing {

class GameProcess : public ChildProcess {
public:
    // Starts the game program with `arguments`, its standard error to `error_file` when one is
    // named; started() says whether it did.
    explicit GameProcess(const std::vector<std::string>& arguments,
                         const std::string& error_file = "")
        : ChildProcess(game_program(), arguments, errors_to(error_file)) {}
    GameProcess(const std::vector<std::string>& arguments, const ChildOptions& options)
        : ChildProcess(game_program(), arguments, options) {}

private:
    static ChildOptions errors_to(const std::string& file) {
        ChildOptions options;
        options.error_file = file;
        return options;
    }
};

}  // namespace zor::testing
