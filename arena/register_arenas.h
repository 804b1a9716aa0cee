// The two arena screens, Form4 (versus) and Form6 (score trial), on one match engine.
#pragma once

namespace zor {

class Host;
class JsonWriter;
class SpriteBank;
struct Module1;
struct ArenaRecords;

void register_arenas(Host& host, Module1& shared, SpriteBank& bank, ArenaRecords& records);

// The headless dump's "arenas" object: every field of both records.
void dump_arenas(const ArenaRecords& records, JsonWriter& json);

}  // namespace zor
