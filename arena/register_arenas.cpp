#include "arena/register_arenas.h"

#include "arena/arena_state.h"
#include "platform/json_writer.h"

namespace zor {

void register_arenas(Host&, Module1&, SpriteBank&, ArenaRecords&) {}

void dump_arenas(const ArenaRecords&, JsonWriter& json) {
    json.key("arenas").begin_object().end_object();
}

}  // namespace zor
