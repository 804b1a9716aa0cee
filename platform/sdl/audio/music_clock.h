// How much of the current tune the mixer has rendered, counted in the audio callback, and
// whether it still plays. SDL_mixer's MIDI decoder cannot tell its position, and wall time
// drifts from the device's own clock, so the end of a tune is judged from the samples actually
// mixed. Both are read without SDL's audio lock: a synth busy inside the callback holds it.
#pragma once

#include <atomic>
#include <cstdint>

namespace zor {

class MusicClock {
public:
    // Between Mix_OpenAudio and Mix_CloseAudio: the clock takes SDL_mixer's post-mix hook.
    void attach();
    void detach();

    // Called just before Mix_PlayMusic; the token names that start.
    uint64_t begin_start();
    // Microseconds of the tune started under `token` mixed so far (paused time not counted);
    // 0 once another start has followed.
    int64_t played_us(uint64_t token) const;
    // The tune started under `token` is the newest and has neither ended nor been halted.
    bool running(uint64_t token) const;

private:
    static void count(void* self, uint8_t* stream, int bytes);
    static void finished();

    std::atomic<uint64_t> started_{0};  // the newest start
    std::atomic<uint64_t> counted_{0};  // the start whose frames `frames_` holds
    std::atomic<int64_t> frames_{0};
    std::atomic<uint64_t> finished_{0};  // the newest start that has ended
    int frame_bytes_ = 4;
    int rate_ = 44100;
};

}  // namespace zor
