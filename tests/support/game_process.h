// The game program running as a child, fed on its standard input and read from its standard
// output line by line, on every system.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/special_files.h"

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

// The game run to its end within `limit`, its input closed and its output dropped unless
// `options` name a file for it; its exit status (128: it did not exit by itself).
inline int run_game_to_end(const std::vector<std::string>& arguments, ChildOptions options,
                           std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    if (options.output_file.empty()) options.output_file = kNullDevice;
    GameProcess game(arguments, options);
    return game.started() ? game.finish(limit) : 127;
}

// The desktop game on SDL's offscreen display with silent audio, its settings under `config`
// where the system lets a test choose (XDG_CONFIG_HOME; Windows has its roaming folder).
inline Environment offscreen_window(const std::string& config) {
    return {{"SDL_VIDEODRIVER", "offscreen"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_CONFIG_HOME", config}};
}

}  // namespace zor::testing
