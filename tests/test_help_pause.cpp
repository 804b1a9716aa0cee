// The help over a match: the match waits under it and goes on from the same tick, with its
// timers neither lost nor run in a burst; the game's own screens, driven as a script.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/zor_application.h"
#include "platform/headless/headless_driver.h"
#include "tests/support/game_run.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

using testing::GameRun;
using testing::run_game;

// The members of the JSON object starting at `at`, each value as written.
std::vector<std::pair<std::string, std::string>> members(const std::string& json, size_t at) {
    std::vector<std::pair<std::string, std::string>> out;
    int depth = 0;
    bool in_string = false;
    size_t key_start = 0, value_start = 0;
    std::string key;
    for (size_t i = at; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
            if (depth == 1 && value_start == 0) key_start = i + 1;
        } else if (c == ':' && depth == 1 && value_start == 0) {
            key = json.substr(key_start, i - 1 - key_start);
            value_start = i + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == ',' && depth == 1) || ((c == '}' || c == ']') && depth-- == 1)) {
            out.emplace_back(key, json.substr(value_start, i - value_start));
            value_start = 0;
            if (depth == 0) break;
        }
    }
    return out;
}

// Every field of a dump, objects opened two levels down ("arenas.Form4.bar", "controls.tama(0)").
std::map<std::string, std::string> fields(const std::string& dump) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : members(dump, 0)) {
        if (value.empty() || value[0] != '{') {
            out[key] = value;
            continue;
        }
        for (const auto& [inner, inner_value] : members(value, 0)) {
            if (key == "arenas" && !inner_value.empty() && inner_value[0] == '{')
                for (const auto& [field, v] : members(inner_value, 0))
                    out[key + "." + inner + "." + field] = v;
            else
                out[key + "." + inner] = inner_value;
        }
    }
    return out;
}

double time_of(const std::string& dump) {
    return std::stod(fields(dump).at("t"));
}

// The same state but for the clock and what each dump reports once (messages, cues); with
// `only`, the fields under that key alone.
void expect_same_state(const std::string& before, const std::string& after, const std::string& what,
                       const std::vector<std::string>& only = {}) {
    std::map<std::string, std::string> a = fields(before), b = fields(after);
    for (auto* m : {&a, &b}) {
        for (const char* once : {"t", "messages", "cues"}) m->erase(once);
        std::erase_if(*m, [&](const auto& field) {
            if (only.empty()) return false;
            for (const std::string& key : only)
                if (field.first.rfind(key + ".", 0) == 0) return false;
            return true;
        });
    }
    ASSERT_FALSE(a.empty()) << what;
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end())
            ADD_FAILURE() << what << ": " << key << " is gone";
        else
            EXPECT_EQ(value, it->second) << what << ": " << key;
    }
    for (const auto& [key, value] : b)
        EXPECT_TRUE(a.count(key)) << what << ": " << key << " is new";
}

TEST(HelpOverAMatch, TheMatchWaitsAndGoesOnFromTheSameTick) {
    const struct {
        const char* button;  // on the hub
        const char* arena;
    } matches[] = {{"Com(0)", "Form4"},
                   {"Command4", "Form4"},  // watched
                   {"Com(1)", "Form6"},
                   {"Command5", "Form6"}};
    // The port's screens over it: the help, the settings, and the settings reached from the help.
    const struct {
        const char* open;
        const char* close;
        const char* screen;
    } overlays[] = {
        {"key F1\n", "key Escape\n", "\"HelpForm\""},
        {"key F2\n", "key Escape\n", "\"PortSettingsForm\""},
        {"key F1\nclick Command3\n", "key Escape\nkey Escape\n", "\"PortSettingsForm\""}};
    for (const auto& o : overlays)
        for (const auto& m : matches) {
            const std::string start = std::string("click Command2\nclick ") + m.button +
                                      "\nticks 10\nkey Left\nticks 5\ndump\n";
            const std::string after = "ticks 1\ndump\nticks 400\ndump\n";
            const GameRun plain = run_game(start + after);
            const GameRun helped =
                run_game(start + o.open + "wait 5000\ndump\n" + o.close + "dump\n" + after);
            ASSERT_EQ(plain.status, 0) << plain.err;
            ASSERT_EQ(helped.status, 0) << helped.err;
            ASSERT_EQ(plain.dumps.size(), 3u) << m.button;
            ASSERT_EQ(helped.dumps.size(), 5u) << m.button;
            const std::string& before_help = helped.dumps[0];
            EXPECT_EQ(fields(before_help).at("screen"), std::string("\"") + m.arena + "\"");
            EXPECT_EQ(fields(helped.dumps[1]).at("screen"), o.screen) << m.button << " " << o.open;
            // Under the help nothing of the match moved, and it is the same when the help closes.
            expect_same_state(before_help, helped.dumps[1],
                              std::string(m.button) + " under the help", {"arenas", "shared"});
            expect_same_state(before_help, helped.dumps[2],
                              std::string(m.button) + " after the help");
            EXPECT_DOUBLE_EQ(time_of(helped.dumps[2]) - time_of(before_help), 5000) << m.button;
            // The next frame tick comes when it would have, 5 s later: no burst, no run lost; and
            // the match plays on as it would have without the help.
            for (int i = 1; i < 3; ++i) {
                expect_same_state(plain.dumps[i], helped.dumps[i + 2],
                                  std::string(m.button) + " then, dump " + std::to_string(i));
                EXPECT_DOUBLE_EQ(time_of(helped.dumps[i + 2]) - time_of(plain.dumps[i]), 5000)
                    << m.button << " dump " << i;
            }
        }
}

// The hub's pulse, hidden under the help, waits too: nothing wakes the program while the help is
// read, and the banner goes on from the same step.
TEST(HelpOverTheHub, ThePulseWaitsAndGoesOnFromTheSameStep) {
    const std::string start = "click Command2\nticks 10\ndump\n";
    const std::string after = "ticks 1\ndump\n";
    const GameRun plain = run_game(start + after);
    const GameRun helped = run_game(start + "key F1\nwait 5000\nkey Escape\ndump\n" + after);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(helped.status, 0) << helped.err;
    ASSERT_EQ(plain.dumps.size(), 2u);
    ASSERT_EQ(helped.dumps.size(), 3u);
    EXPECT_EQ(fields(helped.dumps[1]).at("screen"), "\"Form2\"");
    expect_same_state(helped.dumps[0], helped.dumps[1], "the hub after the help");
    EXPECT_DOUBLE_EQ(time_of(helped.dumps[1]) - time_of(helped.dumps[0]), 5000);
    expect_same_state(plain.dumps[1], helped.dumps[2], "the hub's next step");
    EXPECT_DOUBLE_EQ(time_of(helped.dumps[2]) - time_of(plain.dumps[1]), 5000);
}

}  // namespace
}  // namespace zor
