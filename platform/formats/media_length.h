// How long a WAVE or MIDI file plays, read from its own bytes; the headless backend plays
// media for that long so that a tune ends and restarts as it does with sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

// Media files are tiny; a bigger one is refused rather than read into memory.
constexpr std::size_t kMaxMediaFileBytes = std::size_t{8} << 20;
// Longer than this is no game's cue: a crafted file, refused rather than trusted.
constexpr int64_t kMaxMediaLengthUs = int64_t{24} * 3600 * 1'000'000;

struct MediaLength {
    std::optional<int64_t> us;  // nullopt: cannot be told, and `why` says what is wrong
    std::string why;
};

MediaLength wave_length(std::string_view bytes);
MediaLength midi_length(std::string_view bytes);
// What a synth would face in a Standard MIDI File: `defect` says what is cut short or broken
// (empty when every declared track is there and reads to its end), `notes` counts the notes
// struck, and `busiest` the events within the busiest `window_us` of the tune, counting stops
// past `cap`.
struct MidiShape {
    std::string defect;
    size_t notes = 0;
    size_t busiest = 0;
};
MidiShape midi_shape(std::string_view bytes, int64_t window_us, size_t cap);

// By content: a WAVE or a Standard MIDI File, anything else is refused.
MediaLength media_length(std::string_view bytes);

}  // namespace zor
