// SDL's events in the core step's words: the desktop's whole input, callable without a window.
// Includes no SDL header, so tests outside the backend can reach it.
#pragma once

#include "platform/forms/step_event.h"

union SDL_Event;

namespace zor {

// False for an event the step never sees (a key no screen knows, another mouse button, …).
bool step_event_from_sdl(const SDL_Event& event, StepEvent& out);

}  // namespace zor
