// What SDL_mixer does not let a program set on its MIDI synth (FluidSynth), reached directly:
// where the synth's messages go, and how many threads it loads a soundfont with.
#pragma once

namespace zor {

// The synth prints through one process-wide log function; while a sink is installed, its
// panics, errors and warnings go to `sink` instead of stderr (on whichever thread the synth
// runs: the mixer's, or a loader's). Nothing happens where the synth is not in the process.
using SynthMessageSink = void (*)(const char* message, void* data);
void install_synth_sink(SynthMessageSink sink, void* data);
void remove_synth_sink();

// The synth loads each soundfont's samples in an OpenMP team of one thread per core, whose
// threads then spin a while and stay for the process's life. On the calling thread, later
// loads use one thread, unless the user set OMP_NUM_THREADS.
void limit_synth_threads();

}  // namespace zor
