// The variables that outlive every screen. One object, owned by the application and handed to
// the forms by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zor {

class JsonWriter;

struct Module1 {
    std::array<int32_t, 2> Score{};            // each player's points in the current match
    std::array<int32_t, 6> Opti{};             // 0 MIDI on, 1 WAVE on, 2 quota; 0 to 4 are stored
    std::array<int32_t, 6> HighScore{};        // best first; row 5 takes the row pushed out
    std::array<std::string, 6> HighScoreWhen;  // date and time of each row
    int32_t WatchMode = 0;                     // 1 while a watch-mode match runs
    std::string NewLine;                       // carriage return + line feed, built at start-up
};

// The headless dump's "shared" object.
void dump_shared(const Module1& shared, JsonWriter& json);

}  // namespace zor
