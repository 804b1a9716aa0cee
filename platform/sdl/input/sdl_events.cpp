/*
 * Translates one SDL event into at most one StepEvent, switching on its type and, for window
 * events, on the subtype. The output is written only when the answer is true, so a caller must not
 * use it after false. No time is set here; that is left to the caller.
 */
#include "platform/sdl/input/sdl_events.h"

#include <SDL.h>

#include "platform/sdl/input/sdl_keys.h"

namespace zor {

bool step_event_from_sdl(const SDL_Event& e, StepEvent& out) {
    switch (e.type) {
        case SDL_QUIT:
            out = StepEvent::close();
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out = StepEvent::close();
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    out = StepEvent::exposed();
                    return true;
                // SDL sends this for size changes made by the program as well as by the user,
                // unlike SDL_WINDOWEVENT_RESIZED, so both reach the step.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out = StepEvent::resized(e.window.data1, e.window.data2);
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    out = StepEvent::moved(e.window.data1, e.window.data2);
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN: {
            const int vk = virtual_key_from_sdl(e.key.keysym.sym);
            // Code 0 means no key, so it is dropped before an event is built from it.
            if (!vk) return false;
            out =
                StepEvent::key_down(vk, shift_state_from_sdl(e.key.keysym.mod), e.key.repeat != 0);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out = e.type == SDL_MOUSEBUTTONDOWN ? StepEvent::mouse_down(e.button.x, e.button.y)
                                                : StepEvent::mouse_up(e.button.x, e.button.y);
            return true;
        default:
            return false;
    }
}

}  // namespace zor
