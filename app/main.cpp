// Entry point: the window by default, or the headless driver for scripts and replays.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/zor_application.h"
#include "media/art.h"
#include "platform/formats/port_messages.h"
#include "platform/formats/printable_text.h"
#include "platform/forms/host.h"
#include "platform/headless/dump.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_media.h"
#include "platform/headless/script_reader.h"
#include "platform/os/message_sink.h"
#include "platform/os/paths.h"
#include "platform/os/settings_folder.h"
#include "platform/os/standard_streams.h"
#include "platform/os/system_language.h"
#include "platform/sdl/draw/sdl_screenshot.h"
#include "platform/sdl/window/sdl_window.h"

namespace {

// A script's own `# args:` line comes first, so that the command line has the last word.
int read_with_script_arguments(int argc, char** argv, zor::CommandLine& line) {
    // The first pass finds out which script is meant. Its result is final when the program should
    // stop, when there is a window, or when the script comes from standard input, whose first line
    // is not looked at here.
    if (const int status =
            zor::read_command_line(argc, argv, line, std::cout, std::cerr, zor::system_language());
        status >= 0 || !line.headless || line.script.empty())
        return status;
    std::ifstream in(line.script, std::ios::binary);
    std::string first;
    if (!in || !std::getline(in, first)) return -1;  // the driver tells what is wrong
    // A UTF-8 byte order mark would stand before the marker, and script_arguments looks for that
    // at position 0 only.
    if (first.rfind("\xEF\xBB\xBF", 0) == 0) first.erase(0, 3);
    std::vector<std::string> words;
    std::string why;
    if (!zor::script_arguments(first, words, why)) {
        std::cerr << "zorubaton: " << zor::printable(line.script, 80) << ": " << why << "\n";
        return 2;
    }
    // With nothing to add, the result of the first pass stands.
    if (words.empty()) return -1;
    // The pointers reach into `words` and argv, so `words` must not change until the second pass
    // is done. The order decides which value stays: with `--seed 7` in the script and `--seed 9`
    // typed, 7 is stored first and 9 replaces it.
    std::vector<const char*> args{argv[0]};
    for (const std::string& w : words) args.push_back(w.c_str());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    // The second pass needs an empty CommandLine. The script name kept from the first pass would
    // make the same argument look like a second script, and the call would fail.
    line = zor::CommandLine{};
    return zor::read_command_line(static_cast<int>(args.size()), args.data(), line, std::cout,
                                  std::cerr, zor::system_language());
}

int run(int argc, char** argv) {
    // Taken before any other work, so the start time handed to the window covers reading the
    // arguments and loading the art.
    const auto started = std::chrono::steady_clock::now();
    // Output to a closed standard output fails loudly instead of landing in some file.
    if (zor::guard_standard_streams().output) std::cout.setstate(std::ios::badbit);
    zor::CommandLine line;
    if (const int status = read_with_script_arguments(argc, argv, line); status >= 0) return status;
    const bool headless = line.headless;
    zor::HeadlessOptions& h = line.headless_options;
    zor::WindowOptions& w = line.window;
    const std::string& script = line.script;

    zor::title_art();  // before the first frame, which shows them
    const std::string program_folder = zor::data_folder("music1.mid");
    zor::ZorApplication app;
    if (headless) {
        h.program_folder = program_folder;
        h.screenshot = [&h](const zor::Form& form, const std::string& path, std::string& error) {
            return zor::save_form_png(form, path, h.shot_scale, error, zor::WriteTo::new_file);
        };
        // An empty name means standard input; the checks below are for a named script only.
        if (script.empty()) return zor::run_headless(app, h, std::cin, std::cout, std::cerr);
        std::error_code ec;
        // Opening a folder as a file succeeds on some systems, so folders are caught first with a
        // message of their own. With the error_code form a missing path does not throw; it gives
        // false and is reported by the failed open below.
        if (std::filesystem::is_directory(script, ec)) {
            std::cerr << "zorubaton: "
                      << zor::message(zor::Message::cannot_read_folder, {zor::printable(script)})
                      << "\n";
            return 2;
        }
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "zorubaton: "
                      << zor::message(zor::Message::cannot_read, {zor::printable(script)}) << "\n";
            return 2;
        }
        return zor::run_headless(app, h, in, std::cout, std::cerr);
    }
    w.started = started;
    w.program_folder = program_folder;
    w.language = zor::system_language();
    if (!line.dump_at_exit.empty()) {
        // The window's sound is real: its cues are not kept, so this dump lists none.
        w.at_exit = [&app, path = line.dump_at_exit](zor::Host& host) {
            zor::ManualClock silent;
            zor::HeadlessMediaEngine no_cues(silent);
            // Microseconds to milliseconds in floating point, which keeps the fraction: 1500
            // becomes 1.5.
            const double t_ms = static_cast<double>(host.clock().now_us()) / 1000.0;
            std::ofstream(path, std::ios::binary) << zor::dump(host, app, no_cues, t_ms) << "\n";
        };
    }
    return zor::run_window(app, w);
}

}  // namespace

int main(int argc, char** argv) {
    // The language and the message route are set before run, which may already print errors while
    // reading the arguments. finish_messages receives the status from run, and what it returns
    // becomes the exit status of the process.
    zor::set_locale_message_language(zor::system_language());
    zor::route_messages(zor::default_store_folder());
    return zor::finish_messages(run(argc, argv));
}
