/*
 * Writes the shared variables as one "shared" object of the state dump; the writer must already be
 * inside an object, since the first call sets a key.
 */
#include "app/module1.h"

#include "platform/json_writer.h"

namespace zor {
namespace {
// A template, so arrays of different element types can share it.
template <class Array>
void write_array(JsonWriter& json, const char* name, const Array& values) {
    json.key(name).begin_array();
    for (const auto& v : values) json.value(v);
    json.end_array();
}
}  // namespace

void dump_shared(const Module1& shared, JsonWriter& json) {
    json.key("shared").begin_object();
    write_array(json, "Score", shared.Score);
    write_array(json, "Opti", shared.Opti);
    write_array(json, "HighScore", shared.HighScore);
    write_array(json, "HighScoreWhen", shared.HighScoreWhen);
    json.key("WatchMode").value(shared.WatchMode);
    json.end_object();
}

}  // namespace zor
