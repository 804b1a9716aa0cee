/*
 * Merges the controllers into one pad state. SDL's added and removed events open and close
 * devices; button and axis events update a per-pad record of what holds each direction, and
 * update_stick() combines those records and passes the result to the shared state, which receives
 * the output queue. The handle map and the record map share the joystick instance id as key and
 * must gain and lose entries together.
 */
#include "platform/sdl/input/sdl_gamepad.h"

#include <SDL.h>

namespace zor {
namespace {

// The order is a contract: direction_of_button(), the axis code and the per-pad records all use
// these indices, 0 up, 1 down, 2 left, 3 right.
constexpr PadButton kDirections[4] = {PadButton::Up, PadButton::Down, PadButton::Left,
                                      PadButton::Right};

int direction_of_button(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 0;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

void SdlGamepads::start() {
    if (started_) return;
    // The pad steers a window that may not have the focus; SDL drops such input by default.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // After a failure the flag stays false, so a later call tries again and the destructor does
    // not quit a subsystem that never started.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    // The handles must be closed while the subsystem still runs, so this comes before the quit.
    for (auto& [id, c] : open_) SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) return;
    // A device index shifts as pads come and go, while the instance id stays with this connection
    // and is what later button and axis events carry.
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (open_.count(id)) {
        SDL_GameControllerClose(c);  // SDL counts opens; one is ours already
        return;
    }
    open_[id] = c;
    sources_[id] = {};
}

// A direction is held while any pad holds it by D-pad or stick.
void SdlGamepads::update_stick(int64_t now_us, std::vector<StepEvent>& out) {
    // Each direction is worked out afresh over all pads, so letting go of the D-pad while a stick
    // still points that way keeps it held.
    for (int d = 0; d < 4; ++d) {
        bool held = false;
        for (const auto& [id, s] : sources_) held = held || s[d].dpad || s[d].stick;
        state_.set(kDirections[d], held, now_us, out);
    }
}

bool SdlGamepads::take(const SDL_Event& e, int64_t now_us, std::vector<StepEvent>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the device index in this field; for a removed one it
            // holds the instance id, which is why only the removal looks it up in the map.
            open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (const auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
                sources_.erase(e.cdevice.which);
                update_stick(now_us, out);  // what it held is let go
                if (open_.empty()) {
                    // With no pad left, no button-up event can come, so both buttons are released
                    // here.
                    state_.set(PadButton::A, false, now_us, out);
                    state_.set(PadButton::B, false, now_us, out);
                }
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const auto s = sources_.find(e.cbutton.which);
            // Events of a pad that was not opened are still consumed, so they are not offered to
            // the general translation.
            if (s == sources_.end()) return true;
            if (const int d = direction_of_button(e.cbutton.button); d >= 0) {
                s->second[d].dpad = down;
                update_stick(now_us, out);
            } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                state_.set(PadButton::A, down, now_us, out);
            } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                state_.set(PadButton::B, down, now_us, out);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto s = sources_.find(e.caxis.which);
            if (s == sources_.end()) return true;
            const int v = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Both flags are set from every reading, so swinging from -20000 to 20000 drops
                // left and sets right in one event, and a value of exactly 16000 still counts as
                // centred.
                s->second[2].stick = v < -kDeadZone;
                s->second[3].stick = v > kDeadZone;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                s->second[0].stick = v < -kDeadZone;
                s->second[1].stick = v > kDeadZone;
            } else {
                return true;
            }
            update_stick(now_us, out);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace zor
