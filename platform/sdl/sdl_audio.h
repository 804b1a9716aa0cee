// The media devices over SDL2_mixer: WAVE through chunks, MIDI through FluidSynth.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/media_device.h"

namespace zor {

// Opens the audio device (the SDL audio subsystem is initialised here). With no device, no
// soundfont or an unplayable file the engine reports once through `report` (stderr when
// empty) and then stays silent at no cost per call.
std::unique_ptr<MediaEngine> make_sdl_media_engine(
    std::function<void(const std::string&)> report = {});

}  // namespace zor
