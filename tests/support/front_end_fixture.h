// The front end on a manual clock with a real settings file in a scratch folder, and stand-ins
// for the two arenas that note what they found when they loaded.
#pragma once

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/sprite_bank.h"
#include "module1/module1.h"
#include "module1/screen_names.h"
#include "platform/forms/core_step.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/settings_store.h"
#include "screens/register_screens.h"
#include "tests/support/scratch_folder.h"

namespace zor::testing {

struct ArenaLoad {
    std::string screen;
    int32_t watch_mode;
    bool hub_loaded;
};

class StandInArena final : public Form {
public:
    StandInArena(Host& host, const std::string& name, const Module1& shared,
                 std::vector<ArenaLoad>& loads)
        : Form(host, name), shared_(shared), loads_(loads) {}
    void Form_Load() override {
        loads_.push_back({name(), shared_.WatchMode, host().find_loaded("Form2") != nullptr});
    }

private:
    const Module1& shared_;
    std::vector<ArenaLoad>& loads_;
};

struct FrontEndFixture {
    // The language of what the port adds: the help.
    explicit FrontEndFixture(Language language = Language::Japanese) : language(language) {
        register_front_end(host, shared, bank);
        for (const char* arena : {kVersusScreen, kScoreTrialScreen})
            host.register_form(arena, [this, name = std::string(arena)](Host& h) {
                return std::make_unique<StandInArena>(h, name, shared, arena_loads);
            });
    }

    Language language;
    ScratchFolder dir;
    ManualClock clock;
    HeadlessMediaEngine media{clock};
    SettingsStore store{dir.path()};
    Host host{make_services()};
    CoreStep step{host, StepSettings::without_frames()};
    Module1 shared;
    SpriteBank bank;
    std::vector<ArenaLoad> arena_loads;

    Services make_services() {
        Services s;
        s.clock = &clock;
        s.media = &media;
        s.store = &store;
        s.language = language;
        return s;
    }

    // The settings file as a previous run left it; call before start().
    void seed_file(const std::string& text) const {
        std::ofstream(dir.file("ZOR.ini"), std::ios::binary) << text;
    }
    // What a fresh run would read from the file now.
    std::string stored(const std::string& key) const {
        SettingsStore fresh(dir.path());
        return fresh.get("ZOR", "1", key, "(missing)");
    }

    void start() { host.start("Form1"); }
    Form& active() const { return *host.active_form(); }
    std::string screen() const {
        const Form* f = host.active_form();
        return f ? f->name() : "(none)";
    }
    Control& control(const std::string& name) const {
        Control* c = active().find_control(name);
        if (!c) throw std::logic_error("no control " + name + " on " + screen());
        return *c;
    }
    void click(const std::string& name) { host.click(control(name)); }
    // Title -> hub.
    void open_hub() {
        start();
        click("Command2");
    }

    // Runs timers until the active screen's frame timer has run n more times.
    void ticks(int n) {
        const Timer* t = active().frame_timer();
        const uint64_t target = t->runs() + static_cast<uint64_t>(n);
        while (t->runs() < target) {
            const auto due = step.result().wake_us;
            if (!due) throw std::logic_error("no timer due");
            step.step(*due);
        }
    }
};

}  // namespace zor::testing
