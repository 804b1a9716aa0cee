// Both arena screens on a manual clock, with a stand-in hub to return to: the ground the
// match tests stand on. Handlers are called directly where a test follows one rule, and the
// host's timers run where a test follows the whole match.
#pragma once

#include <memory>

#include "arena/arena_screen.h"
#include "arena/arena_state.h"
#include "arena/register_arenas.h"
#include "media/sprite_bank.h"
#include "module1/module1.h"
#include "platform/forms/form.h"
#include "tests/support/fixtures.h"

namespace zor::testing {

class StandInHub final : public Form {
public:
    explicit StandInHub(Host& h) : Form(h, "Form2") {}
    void Form_Load() override { ++loads; }
    static inline int loads = 0;
};

struct ArenaFixture : HostFixture {
    Module1 shared;
    SpriteBank bank;
    ArenaRecords records;

    ArenaFixture() {
        shared.Opti = {1, 1, 400, 0, 0, 0};
        shared.NewLine = "\r\n";
        StandInHub::loads = 0;
        define<StandInHub>("Form2");
        register_arenas(host, shared, bank, records);
    }

    // Opens a screen the way the hub does, outside any handler.
    ArenaScreen& open(const char* name) {
        Form& f = host.show(name);
        return static_cast<ArenaScreen&>(f);
    }
    ArenaScreen& versus() { return open("Form4"); }
    ArenaScreen& trial() { return open("Form6"); }

    // Walkers far off to the left, where no ball's span reaches and nothing respawns them.
    static void clear_floor(ArenaScreen& a) {
        for (int w = 0; w <= 5; ++w) {
            a.hit[w].Left = -400;
            a.state().walkerStep[w] = 0;
        }
    }
};

}  // namespace zor::testing
