#include "platform/sdl/audio/music_clock.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace zor {
namespace {

// SDL_mixer's hook takes no argument; one mixer is open at a time.
std::atomic<MusicClock*> attached{nullptr};

}  // namespace

void MusicClock::attach() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        rate_ = rate;
        frame_bytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    }
    Mix_SetPostMix([](void* self, Uint8* stream,
                      int bytes) { count(self, reinterpret_cast<uint8_t*>(stream), bytes); },
                   this);
    attached.store(this);
    Mix_HookMusicFinished(&MusicClock::finished);
}

void MusicClock::detach() {
    Mix_HookMusicFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    attached.store(nullptr);
}

// With the mixer locked, on the audio thread at a tune's end or on the caller's in
// Mix_HaltMusic. The caller halts the old tune before a new start, so the newest start is
// the one that ended.
void MusicClock::finished() {
    if (MusicClock* clock = attached.load()) clock->finished_.store(clock->started_.load());
}

bool MusicClock::running(uint64_t token) const {
    return started_.load() == token && finished_.load() != token;
}

uint64_t MusicClock::begin_start() {
    return started_.fetch_add(1) + 1;
}

int64_t MusicClock::played_us(uint64_t token) const {
    if (counted_.load() != token) return 0;
    return frames_.load() * 1000000 / rate_;
}

// Runs on the audio thread with the mixer locked, so the music cannot start or stop while a
// buffer is counted. The caller halts the old tune before a new start, so the first buffer
// that finds music playing under a new token is the new tune's first.
void MusicClock::count(void* self, uint8_t*, int bytes) {
    auto& clock = *static_cast<MusicClock*>(self);
    if (!Mix_PlayingMusic() || Mix_PausedMusic()) return;
    const uint64_t token = clock.started_.load();
    if (clock.counted_.load() != token) {
        clock.frames_.store(0);
        clock.counted_.store(token);
    }
    clock.frames_.fetch_add(bytes / clock.frame_bytes_);
}

}  // namespace zor
