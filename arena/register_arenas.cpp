#include "arena/register_arenas.h"

#include "arena/arena_screen.h"
#include "arena/arena_state.h"
#include "platform/formats/json_writer.h"
#include "platform/forms/host.h"
#include "platform/forms/media_device.h"
#include "platform/os/paths.h"

namespace zor {
namespace {

void write_record(JsonWriter& json, const char* screen, const ArenaState& s) {
    json.key(screen).begin_object();
    json.array("walkerDir", s.walkerDir);
    json.array("walkerStep", s.walkerStep);
    json.array("ballVx", s.ballVx);
    json.array("ballVy", s.ballVy);
    json.key("speed").value(s.speed);
    json.key("lv").value(s.lv);
    json.key("clearStep").value(s.clearStep);
    json.array("command", s.command);
    json.key("chainPlayer").value(s.chainPlayer);
    json.array("chainLabelVx", s.chainLabelVx);
    json.array("chain", s.chain);
    json.key("chainLabelSpeed").value(s.chainLabelSpeed);
    json.key("targetWalker").value(s.targetWalker);
    json.key("pilotPlayer").value(s.pilotPlayer);
    json.array("bar", s.bar);
    json.key("bannerVy").value(s.bannerVy);
    json.key("bannerTicks").value(s.bannerTicks);
    json.key("ballsLeft").value(s.ballsLeft);
    json.end_object();
}

}  // namespace

void register_arenas(Host& host, Module1& shared, SpriteBank& bank, ArenaRecords& records) {
    // Loaded while the title and the hub wait, so that the first match opens without a wait.
    if (MediaEngine* media = host.services().media)
        for (const char* file : {"music1.mid", "snd.wav", "boo.wav"})
            media->load_ahead(join_path(host.services().program_folder, file));
    host.register_form("Form4", [&](Host& h) {
        return std::make_unique<ArenaScreen>(h, versus_traits(), shared, bank, records.Form4,
                                             records.random);
    });
    host.register_form("Form6", [&](Host& h) {
        return std::make_unique<ArenaScreen>(h, score_trial_traits(), shared, bank, records.Form6,
                                             records.random);
    });
}

void dump_arenas(const ArenaRecords& records, JsonWriter& json) {
    json.key("arenas").begin_object();
    write_record(json, "Form4", records.Form4);
    write_record(json, "Form6", records.Form6);
    json.end_object();
}

}  // namespace zor
