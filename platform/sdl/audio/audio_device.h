// The sound card, opened through SDL and SDL_mixer.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <functional>

#include "platform/sdl/audio/audio_report.h"

namespace zor {

class AudioDevice {
public:
    // Initialises SDL's audio and opens the mixer on it; `before_mixer` runs between the two.
    // With no device this says so once through `report` and stays closed.
    AudioDevice(const AudioReport& report, const std::function<void()>& before_mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open() const { return open_; }
    // Closes the device; the mixer's decoders stay loaded until this object goes.
    void close();

    // What a sound `us` long takes once decoded at the device's own rate and format.
    uint64_t decoded_bytes(int64_t us) const;

private:
    bool open_ = false;
    bool mixer_started_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
};

}  // namespace zor
