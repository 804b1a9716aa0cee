// The headless driver: runs the program on a manual clock from a script of commands.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace zor {

class Application;
class Form;

struct HeadlessOptions {
    uint64_t seed = 0;
    std::string store_dir;  // empty: a fresh temporary folder, removed at exit
    std::string now = "2026/12/20 12:00:00";
    std::string program_folder;  // where the media files are looked for
    // The only folder `shot` writes into, named on the command line; empty: `shot` is refused.
    std::string shot_folder;
    int shot_scale = 1;  // what `shot` draws at, as a window at that scale shows it
    // Writes a PNG of a form's client area at `shot_scale` into a new file, never replacing one
    // nor following a link; false with a reason on failure.
    std::function<bool(const Form&, const std::string& path, std::string& error)> screenshot;
};

// Exit status: 0 done or program ended, 2 a line it cannot read or run, 3 a message box with
// no answer queued.
int run_headless(Application& app, const HeadlessOptions& options, std::istream& script,
                 std::ostream& out, std::ostream& err);

}  // namespace zor
