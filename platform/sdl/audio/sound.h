// One media file as loaded for the mixer, shared by every device that opens it.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace zor {

struct Sound {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // How long the tune's own events last; the synth reports playing far longer, while its
    // last notes and reverb die away.
    std::optional<int64_t> length_us;
    bool loops = false;   // a rendered tune: it loops by itself, seamlessly
    bool failed = false;  // found unplayable while playing: never cued again
    // A rendered tune whose file is not there yet (the page fetches it after its first frame):
    // looked for again at each cue, told missing once.
    bool awaited = false;
    bool missing_told = false;
    // The synth's first message about this file; later ones are dropped.
    std::atomic<bool> synth_spoke{false};
    std::string synth_said;  // under the mixer's log lock
    bool synth_told = false;
};

}  // namespace zor
