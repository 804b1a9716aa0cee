// How long a WAVE or MIDI file plays, read from its own bytes; the headless backend plays
// media for that long so that a tune ends and restarts as it does with sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zor {

std::optional<int64_t> wave_length_us(const std::vector<uint8_t>& bytes);
std::optional<int64_t> midi_length_us(const std::vector<uint8_t>& bytes);
// By content; nullopt for an unreadable or unknown file.
std::optional<int64_t> media_length_us(const std::string& path);

}  // namespace zor
