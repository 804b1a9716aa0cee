/*
 * Maps SDL's layout-dependent keycodes and modifier bits to the forms' own codes. Runs of
 * consecutive keycodes are handled by offset first, and the switch takes the single keys that are
 * left.
 */
#include "platform/sdl/input/sdl_keys.h"

#include "platform/forms/keys.h"

namespace zor {

int virtual_key_from_sdl(SDL_Keycode key) {
    // Letters give the uppercase code whatever the shift state: SDLK_c is 'A' + 2, or 67.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
    // SDL numbers the keypad digits 1 to 9 in a row with 0 after 9, so keypad 5 gives 97 + 4 = 101
    // while keypad 0 needs its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_LEFT:
            return kKeyLeft;
        case SDLK_UP:
            return kKeyUp;
        case SDLK_RIGHT:
            return kKeyRight;
        case SDLK_DOWN:
            return kKeyDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyReturn;
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_SPACE:
            return kKeySpace;
        case SDLK_TAB:
            return kKeyTab;
        case SDLK_BACKSPACE:
            return kKeyBack;
        // Left and right modifiers share one code, so the forms cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_PAGEUP:
            return kKeyPageUp;
        case SDLK_PAGEDOWN:
            return kKeyPageDown;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_KP_0:
            return 96;
        default:
            return 0;
    }
}

int shift_state_from_sdl(Uint16 mod) {
    int s = 0;
    // Each KMOD mask covers the left and the right key, so either one sets the bit, and several
    // bits can be set together.
    if (mod & KMOD_SHIFT) s |= kShiftMask;
    if (mod & KMOD_CTRL) s |= kCtrlMask;
    if (mod & KMOD_ALT) s |= kAltMask;
    return s;
}

}  // namespace zor
