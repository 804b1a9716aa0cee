#include "app/zor_application.h"

#include "arena/arena_state.h"
#include "arena/arena_traits.h"
#include "arena/register_arenas.h"
#include "platform/forms/host.h"
#include "screens/register_screens.h"

namespace zor {

ZorApplication::ZorApplication() : arenas_(std::make_unique<ArenaRecords>()) {}
ZorApplication::~ZorApplication() = default;

void ZorApplication::register_forms(Host& host) {
    register_front_end(host, shared_, bank_);
    register_arenas(host, shared_, bank_, *arenas_);
    host.set_help_form(kHelpForm);
    // The original's help was a program of its own and the match ran on unseen; here it waits.
    host.pause_under_help(versus_traits().name);
    host.pause_under_help(score_trial_traits().name);
    // The hub's pulse is hidden under the help: waking 64 times a second for it costs a core's
    // percent for nothing.
    host.pause_under_help("Form2");
    // What a pad's B button presses: the options' キャンセル, the scores' ＯＫ, the help's 閉じる.
    host.set_cancel_button("Form3", "iii(1)");
    host.set_cancel_button("Form7", "Command1");
    host.set_cancel_button(kHelpForm, "Command1");
}

void ZorApplication::dump_state(JsonWriter& json) const {
    dump_shared(shared_, json);
    dump_arenas(*arenas_, json);
}

}  // namespace zor
