// The media devices over SDL2_mixer: WAVE through chunks, MIDI through FluidSynth.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/media_device.h"
#include "platform/sdl/audio/audio_report.h"

namespace zor {

// Where a tune (a MIDI file) plays from: the synth, or the rendering made from it at build time
// beside it (`music1.mid` plays `music1.ogg`, else `music1.wav`, looped without a gap), for a
// build with no synth.
enum class TuneFiles { midi, rendered_wave };

// Opens the audio device (the SDL audio subsystem is initialised here). With no device, no
// soundfont or an unplayable file the engine reports once through `report` (stderr when
// empty) and then stays silent at no cost per call.
std::unique_ptr<MediaEngine> make_sdl_media_engine(AudioReport report = {},
                                                   TuneFiles tunes = TuneFiles::midi);

}  // namespace zor
