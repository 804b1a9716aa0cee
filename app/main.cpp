// Entry point: the window by default, or the headless driver for scripts and replays.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/zor_application.h"
#include "media/art.h"
#include "platform/formats/printable_text.h"
#include "platform/headless/headless_driver.h"
#include "platform/os/paths.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/os/standard_streams.h"

namespace {

int usage(const char* why) {
    std::cerr << "zorubaton: " << why << "\n"
              << "usage: zorubaton [--scale N] [--fullscreen]\n"
              << "       zorubaton --headless [--seed N] [--store DIR] "
                 "[--now \"YYYY/MM/DD HH:MM:SS\"] [SCRIPT]\n";
    return 2;
}

bool read_uint(const char* text, unsigned long long max, unsigned long long& out) {
    if (!text || !*text || std::strspn(text, "0123456789") != std::strlen(text)) return false;
    errno = 0;
    out = std::strtoull(text, nullptr, 10);
    return errno == 0 && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // Output to a closed standard output fails loudly instead of landing in some file.
    if (zor::guard_standard_streams().output) std::cout.setstate(std::ios::badbit);
    bool headless = false;
    zor::HeadlessOptions h;
    zor::WindowOptions w;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--seed") {
            if (!read_uint(next, ~0ull, n)) return usage("--seed wants a whole number");
            h.seed = n;
            ++i;
        } else if (a == "--store") {
            if (!next || !*next) return usage("--store wants a folder");
            h.store_dir = next;
            ++i;
        } else if (a == "--now") {
            if (!next) return usage("--now wants a date and time");
            h.now = next;
            ++i;
        } else if (a == "--scale") {
            if (!read_uint(next, 16, n) || n == 0) return usage("--scale wants 1 to 16");
            w.scale = static_cast<int>(n);
            ++i;
        } else if (a == "--fullscreen") {
            w.fullscreen = true;
        } else if (a == "--quit-after-frames") {  // for the start-up benchmark
            if (!read_uint(next, 1000000, n) || n == 0) return usage("--quit-after-frames wants N");
            w.quit_after_frames = static_cast<int>(n);
            w.report_first_frame = true;
            ++i;
        } else if (a == "--help" || a == "-h") {
            usage("runs the game");
            return 0;
        } else if (headless && script.empty() && !a.empty() && a[0] != '-') {
            script = a;
        } else {
            return usage(("unknown argument " + zor::printable(a)).c_str());
        }
    }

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
            std::cerr << "zorubaton: cannot read " << zor::printable(script)
                      << ": it is a folder\n";
            return 2;
        }
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "zorubaton: cannot read " << zor::printable(script) << "\n";
            return 2;
        }
        return zor::run_headless(app, h, in, std::cout, std::cerr);
    }
    w.started = started;
    w.program_folder = program_folder;
    return zor::run_window(app, w);
}
