/*
 * Registers the front end and the arenas on the same shared variables and sprite bank, and dumps
 * those variables together with the arena records.
 */
#include "app/zor_application.h"

#include "arena/arena_state.h"
#include "arena/register_arenas.h"
#include "platform/forms/host.h"
#include "screens/register_screens.h"

namespace zor {

// Defined here because the header only forward-declares ArenaRecords, and unique_ptr needs the
// full type to delete it.
ZorApplication::ZorApplication() : arenas_(std::make_unique<ArenaRecords>()) {}
ZorApplication::~ZorApplication() = default;

void ZorApplication::register_forms(Host& host) {
    register_front_end(host, shared_, bank_);
    register_arenas(host, shared_, bank_, *arenas_);
}

void ZorApplication::dump_state(JsonWriter& json) const {
    dump_shared(shared_, json);
    dump_arenas(*arenas_, json);
}

}  // namespace zor
