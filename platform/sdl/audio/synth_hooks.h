// What SDL_mixer does not let a program set on its MIDI synth (FluidSynth), reached directly.
// Nothing happens where the synth is not in the process.
#pragma once

namespace zor {

// Guards stderr against the synth's own printing: it logs through one process-wide function,
// on whichever thread it runs (the mixer's, or a loader's). While diverted, its panics, errors
// and warnings go to `sink` instead.
using SynthMessageSink = void (*)(const char* message, void* data);
void divert_synth_messages(SynthMessageSink sink, void* data);
void restore_synth_messages();

// Guards the machine against a thread per core left spinning: the synth loads a soundfont's
// samples in an OpenMP team whose threads then spin a while and stay for the process's life.
// On the calling thread, later loads use one thread, unless the user set OMP_NUM_THREADS.
void limit_synth_load_threads();

}  // namespace zor
