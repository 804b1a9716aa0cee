// A watch-mode match in the real window, for bench/run: what a match costs the machine as a
// player would run it (software renderer, audio open, the desktop loop), until SIGTERM.
//
//   zor_arena_window [--scale N] [--seed N] [Form4|Form6]
//
// When a match ends the next one starts, so any length of measurement sees matches only. With
// --seed the matches are the same from run to run (their times come from the timers).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "arena/arena_state.h"
#include "arena/register_arenas.h"
#include "media/art.h"
#include "media/sprite_bank.h"
#include "module1/module1.h"
#include "platform/forms/application.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"
#include "platform/os/paths.h"
#include "platform/sdl/window/sdl_window.h"

namespace zor {
namespace {

// Where the game would go back to the mode select, a new watch-mode match begins.
class Rematch final : public Form {
public:
    Rematch(Host& host, std::string arena) : Form(host, "Form2"), arena_(std::move(arena)) {
        ScaleWidth = 15;
        ScaleHeight = 15;
        Again.on_timer = [this] {
            Again.set_Enabled(false);
            this->host().show(arena_);
            this->host().unload(*this);
        };
    }
    Timer Again{*this, "Again", 1, true};

private:
    std::string arena_;
};

class WatchApplication final : public Application {
public:
    explicit WatchApplication(std::string arena) : arena_(std::move(arena)) {
        shared_.Opti = {1, 1, 400, 0, 0, 0};  // MIDI and WAVE on, the usual quota
        shared_.NewLine = "\r\n";
        shared_.WatchMode = 1;
    }
    void register_forms(Host& host) override {
        register_arenas(host, shared_, bank_, records_);
        host.register_form("Form2",
                           [this](Host& h) { return std::make_unique<Rematch>(h, arena_); });
    }
    std::string first_form() const override { return arena_; }

private:
    std::string arena_;
    Module1 shared_;
    SpriteBank bank_;
    ArenaRecords records_;
};

}  // namespace
}  // namespace zor

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    zor::WindowOptions w;
    std::string arena = "Form4";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            w.scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            w.seed = std::strtoull(argv[++i], nullptr, 10);
        else
            arena = argv[i];
    }
    if (arena != "Form4" && arena != "Form6") return 2;
    zor::art();
    zor::WatchApplication app(arena);
    w.started = started;
    w.report_first_frame = true;
    w.program_folder = zor::data_folder("music1.mid");
    return zor::run_window(app, w);
}
