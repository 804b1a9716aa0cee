/*
 * Starts SDL audio and opens the mixer, undoing the earlier steps if the mixer fails, and sizes
 * decoded sound from the settings the mixer reports.
 */
#include "platform/sdl/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/formats/port_messages.h"
#include "platform/sdl/audio/alsa_hooks.h"

namespace zor {
namespace {

constexpr int kChunkFrames = 1024;

}  // namespace

AudioDevice::AudioDevice(const AudioReport& report, const std::function<void()>& before_mixer) {
    QuietAlsaWhileOpening quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report(message(Message::no_audio_device, {SDL_GetError()}));
        return;
    }
    before_mixer();
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        report(message(Message::no_audio_device, {Mix_GetError()}));
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    mixer_started_ = true;
    Mix_QuerySpec(&rate_, &format_, &channels_);
}

AudioDevice::~AudioDevice() {
    close();
    // Tested apart from open_, so SDL_mixer and SDL audio are still shut down after an earlier
    // close().
    if (!mixer_started_) return;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::close() {
    if (!open_) return;
    open_ = false;
    Mix_CloseAudio();
}

uint64_t AudioDevice::decoded_bytes(int64_t us) const {
    // Multiplying before dividing keeps short sounds from rounding to zero: one second at 44100 Hz
    // in 16-bit stereo gives 44100 * 2 * 2 = 176400 bytes. A negative us would wrap to a huge
    // value.
    return static_cast<uint64_t>(us) * static_cast<uint64_t>(rate_) / 1'000'000 *
           static_cast<uint64_t>(channels_) * (SDL_AUDIO_BITSIZE(format_) / 8);
}

}  // namespace zor
