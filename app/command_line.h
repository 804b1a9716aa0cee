// The program's options, read from one table that also writes --help.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/formats/language.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/window/sdl_window.h"

namespace zor {

constexpr int kLargestScale = 8;

struct CommandLine {
    bool headless = false;
    HeadlessOptions headless_options;
    WindowOptions window;
    std::string script;        // headless only; empty: standard input
    std::string dump_at_exit;  // the window's last state as the driver's dump (tests)
};

// The driver's options a script names in its first line, `# args: --seed 7 --now "..."`
// (only those two), as words; false with a reason when the line holds anything else.
bool script_arguments(const std::string& first_line, std::vector<std::string>& words,
                      std::string& why);

// Fills `line` and returns -1 when the program should run; otherwise the exit status, after
// --help (in `language`) or --version on `out` (0) or one line on `err` for a bad argument (2).
int read_command_line(int argc, const char* const* argv, CommandLine& line, std::ostream& out,
                      std::ostream& err, Language language = Language::English);

}  // namespace zor
