/*
 * Builds SDL events by hand in a zeroed byte buffer and returns them by value, so that code using
 * them needs no SDL header. Each factory starts from the zeroing constructor, writes the type and
 * the fields that go with it through as_event, and leaves the rest at 0. event() reads the same
 * bytes back as an SDL_Event, and push() sends a copy through SDL's own queue.
 */
#include "tests/support/sdl/sdl_event_samples.h"

#include <SDL.h>

#include <cstring>

namespace zor {

// The header only forward-declares SDL_Event, so it has to write the size of bytes_ as a plain
// number; a build where the union differs stops here.
static_assert(sizeof(SDL_Event) == 56, "the sample's room must hold an SDL_Event");

namespace {
// Bits are translated one by one and may be combined: kLeftShift | kNumLock (129) gives
// KMOD_LSHIFT | KMOD_NUM. kGui has no side and becomes the left one.
Uint16 sdl_modifiers(unsigned m) {
    Uint16 mod = KMOD_NONE;
    if (m & kLeftShift) mod |= KMOD_LSHIFT;
    if (m & kRightShift) mod |= KMOD_RSHIFT;
    if (m & kLeftCtrl) mod |= KMOD_LCTRL;
    if (m & kRightCtrl) mod |= KMOD_RCTRL;
    if (m & kLeftAlt) mod |= KMOD_LALT;
    if (m & kRightAlt) mod |= KMOD_RALT;
    if (m & kGui) mod |= KMOD_LGUI;
    if (m & kNumLock) mod |= KMOD_NUM;
    if (m & kCapsLock) mod |= KMOD_CAPS;
    return mod;
}

SDL_Event& as_event(unsigned char* bytes) {
    return *reinterpret_cast<SDL_Event*>(bytes);
}
}  // namespace

SdlEventSample::SdlEventSample() {
    std::memset(bytes_, 0, sizeof bytes_);
}

const SDL_Event& SdlEventSample::event() const {
    return *reinterpret_cast<const SDL_Event*>(bytes_);
}

int32_t SdlEventSample::sdl_keycode(const char* name) {
    return SDL_GetKeyFromName(name);
}

bool SdlEventSample::push() const {
    // SDL_PushEvent takes a non-const pointer and stamps the time into the event, so it gets a
    // copy and the sample stays reusable. It returns 0 for a filtered event and a negative value
    // on error; both come out as false.
    SDL_Event copy = event();
    return SDL_PushEvent(&copy) == 1;
}

SdlEventSample SdlEventSample::key_down(const char* name, unsigned modifiers, bool repeat) {
    SdlEventSample s;
    SDL_Event& e = as_event(s.bytes_);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDL_GetKeyFromName(name);
    // Looked up from the keycode through SDL's current keymap, so sym must be set first.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    e.key.keysym.mod = sdl_modifiers(modifiers);
    return s;
}

SdlEventSample SdlEventSample::key_up(const char* name) {
    // Starting from the press keeps the key fields equal to those of the matching key_down; only
    // type and state differ. Modifiers and repeat stay at 0.
    SdlEventSample s = key_down(name);
    SDL_Event& e = as_event(s.bytes_);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return s;
}

SdlEventSample SdlEventSample::mouse_button(bool down, int button, int x, int y) {
    SdlEventSample s;
    SDL_Event& e = as_event(s.bytes_);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return s;
}

SdlEventSample SdlEventSample::mouse_motion(int x, int y) {
    SdlEventSample s;
    SDL_Event& e = as_event(s.bytes_);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return s;
}

SdlEventSample SdlEventSample::window(SampleWindowEvent kind, int data1, int data2) {
    SdlEventSample s;
    SDL_Event& e = as_event(s.bytes_);
    e.type = SDL_WINDOWEVENT;
    switch (kind) {
        case SampleWindowEvent::Close:
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
        case SampleWindowEvent::Exposed:
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            break;
        case SampleWindowEvent::SizeChanged:
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            break;
        case SampleWindowEvent::Moved:
            e.window.event = SDL_WINDOWEVENT_MOVED;
            break;
        case SampleWindowEvent::FocusGained:
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
    }
    // For SizeChanged these are width and height, for Moved x and y.
    e.window.data1 = data1;
    e.window.data2 = data2;
    return s;
}

SdlEventSample SdlEventSample::quit() {
    SdlEventSample s;
    as_event(s.bytes_).type = SDL_QUIT;
    return s;
}

}  // namespace zor
