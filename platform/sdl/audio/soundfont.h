// The General MIDI soundfont the synth plays tunes with.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/audio/audio_report.h"

namespace zor {

// The files to try, in order: those `named` lists (SDL_SOUNDFONTS, colon-separated) or, where
// it names none, the system's usual places.
struct SoundFontCandidates {
    std::vector<std::string> paths;
    bool named = false;
};
SoundFontCandidates soundfont_candidates(const char* named);

// The first candidate that is a regular file with a SoundFont 2 header, or empty. Each one
// skipped is reported, except a system default that is simply absent.
std::string first_usable_soundfont(const SoundFontCandidates& candidates,
                                   const AudioReport& report);

// Chooses from SDL_SOUNDFONTS or the defaults and points SDL_mixer at the choice alone; returns
// it, or empty when none is usable. Before the mixer opens: the synth checks the list then.
std::string choose_soundfont(const AudioReport& report);

}  // namespace zor
