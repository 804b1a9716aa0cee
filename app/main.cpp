// Entry point: the window by default, or the headless driver for scripts and replays.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/zor_application.h"
#include "media/art.h"
#include "platform/headless/headless_driver.h"
#include "platform/os/paths.h"
#include "platform/os/standard_streams.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // Output to a closed standard output fails loudly instead of landing in some file.
    if (zor::guard_standard_streams().output) std::cout.setstate(std::ios::badbit);
    zor::CommandLine line;
    if (const int status = zor::read_command_line(argc, argv, line, std::cout, std::cerr);
        status >= 0)
        return status;
    const bool headless = line.headless;
    zor::HeadlessOptions& h = line.headless_options;
    zor::WindowOptions& w = line.window;
    const std::string& script = line.script;

    zor::art();  // decode every picture before the first frame
    const std::string program_folder = zor::data_folder("music1.mid");
    zor::ZorApplication app;
    if (headless) {
        h.program_folder = program_folder;
        h.screenshot = [](const zor::Form& form, const std::string& path, std::string& error) {
            return zor::save_form_png(form, path, 1, error);
        };
        if (script.empty()) return zor::run_headless(app, h, std::cin, std::cout, std::cerr);
        std::error_code ec;
        if (std::filesystem::is_directory(script, ec)) {
            std::cerr << "zorubaton: cannot read " << script << ": it is a folder\n";
            return 2;
        }
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "zorubaton: cannot read " << script << "\n";
            return 2;
        }
        return zor::run_headless(app, h, in, std::cout, std::cerr);
    }
    w.started = started;
    w.program_folder = program_folder;
    return zor::run_window(app, w);
}
