// The game: its shared variables, its sprite bank and arena records, and its screens.
#pragma once

#include <memory>

#include "media/sprite_bank.h"
#include "module1/module1.h"
#include "platform/forms/application.h"
#include "screens/title_screen.h"

namespace zor {

struct ArenaRecords;

class ZorApplication final : public Application {
public:
    ZorApplication();
    ~ZorApplication() override;

    void register_forms(Host& host) override;
    std::string first_form() const override { return Form1::kName; }
    void dump_state(JsonWriter& json) const override;

    Module1& shared() { return shared_; }
    ArenaRecords& arenas() { return *arenas_; }

private:
    Module1 shared_;
    SpriteBank bank_;
    std::unique_ptr<ArenaRecords> arenas_;  // live for the whole run, across matches
};

}  // namespace zor
