/*
 * Registers a factory for each arena screen with the host, and writes both screens' state records
 * as JSON. The factories build the same class, told apart by its traits and its own state record,
 * while the shared settings, the sprite bank and the random generator are common to both.
 */
#include "arena/register_arenas.h"

#include "arena/arena_screen.h"
#include "arena/arena_state.h"
#include "module1/screen_names.h"
#include "platform/formats/json_writer.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "platform/forms/media_device.h"
#include "platform/os/paths.h"

namespace zor {
namespace {

// The field's type picks the overload at compile time: a lone number here, an array below. A field
// of another kind, such as a single string, needs its own.
void write_field(JsonWriter& json, const char* name, int32_t value) {
    json.key(name).value(value);
}

template <class T, size_t N>
void write_field(JsonWriter& json, const char* name, const std::array<T, N>& values) {
    json.array(name, values);
}

void write_record(JsonWriter& json, const char* screen, const ArenaState& s) {
    json.key(screen).begin_object();
    s.for_each_field([&](const char* name, const auto& field) { write_field(json, name, field); });
    json.end_object();
}

}  // namespace

void register_arenas(Host& host, Module1& shared, SpriteBank& bank, ArenaRecords& records) {
    // Loaded while the title and the hub wait, so that the first match opens without a wait.
    if (MediaEngine* media = host.services().media)
        for (const char* file : {"music1.mid", "snd.wav", "boo.wav"})
            media->load_ahead(join_path(host.services().program_folder, file));
    // Both factories capture by reference, so shared, bank and records must live as long as the
    // host can open a screen.
    host.register_form(
        versus_traits().name,
        [&](Host& h) {
            // Each new screen gets the same record, which is how kept fields reach the next match.
            return std::make_unique<ArenaScreen>(h, versus_traits(), shared, bank, records.Form4,
                                                 records.random);
        },
        client_size(versus_traits().window));
    host.register_form(
        score_trial_traits().name,
        [&](Host& h) {
            return std::make_unique<ArenaScreen>(h, score_trial_traits(), shared, bank,
                                                 records.Form6, records.random);
        },
        client_size(score_trial_traits().window));
}

void dump_arenas(const ArenaRecords& records, JsonWriter& json) {
    json.key("arenas").begin_object();
    write_record(json, kVersusScreen, records.Form4);
    write_record(json, kScoreTrialScreen, records.Form6);
    json.end_object();
}

}  // namespace zor
