/*
 * Writes the shared variables as one "shared" object into the caller's JSON writer, in a fixed
 * order and without NewLine.
 */
#include "module1/module1.h"

#include "platform/formats/json_writer.h"

namespace zor {

void dump_shared(const Module1& shared, JsonWriter& json) {
    json.key("shared").begin_object();
    json.array("Score", shared.Score);
    json.array("Opti", shared.Opti);
    json.array("HighScore", shared.HighScore);
    json.array("HighScoreWhen", shared.HighScoreWhen);
    json.key("WatchMode").value(shared.WatchMode);
    json.end_object();
}

}  // namespace zor
