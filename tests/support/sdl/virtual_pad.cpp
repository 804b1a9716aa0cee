/*
 * Plugs a virtual controller into SDL and drives it through the path a real one takes. set() only
 * stores a value on the device; pump() makes SDL turn it into events and passes them to the
 * desktop's input. QueuedButtons watches the same queue from the side and counts button events
 * without removing them.
 */
#include "tests/support/sdl/virtual_pad.h"

#include <SDL.h>

#include "platform/sdl/input/desktop_input.h"
#include "platform/sdl/input/sdl_gamepad.h"

namespace zor {

VirtualPad::VirtualPad() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    // On failure joystick_ stays null, which attached(), set() and detach() all test.
    if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
}

bool VirtualPad::start_joysticks() {
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

bool VirtualPad::opened_as_controller() const {
    // This lookup finds only a controller that is already open; it opens none itself.
    return joystick_ && SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick_));
}

VirtualPad::~VirtualPad() {
    detach();
}

void VirtualPad::detach() {
    // Makes a second call harmless, such as the destructor's after an explicit detach().
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
}

void VirtualPad::set(Button b, bool down) {
    // Indexed by Button, so the order must follow the enum: DpadLeft is 4 and picks the fifth
    // entry.
    static constexpr SDL_GameControllerButton kButtons[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    };
    if (joystick_)
        SDL_JoystickSetVirtualButton(joystick_, kButtons[static_cast<int>(b)], down ? 1 : 0);
}

void VirtualPad::set(Axis a, int value) {
    static constexpr SDL_GameControllerAxis kAxes[] = {
        SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX};
    if (joystick_)
        SDL_JoystickSetVirtualAxis(joystick_, kAxes[static_cast<int>(a)],
                                   static_cast<Sint16>(value));
}

void VirtualPad::pump(DesktopInput& input, int64_t now_us) {
    // Values set on a virtual joystick take effect only at this update, so it must come before the
    // queue is drained.
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.take(e, now_us);
}

QueuedButtons::QueuedButtons() {
    SDL_AddEventWatch(&QueuedButtons::watch, this);
}

QueuedButtons::~QueuedButtons() {
    SDL_DelEventWatch(&QueuedButtons::watch, this);
}

int QueuedButtons::watch(void* self, SDL_Event* e) {
    auto* seen = static_cast<QueuedButtons*>(self);
    if (e->type == SDL_CONTROLLERBUTTONDOWN) ++seen->downs_;
    if (e->type == SDL_CONTROLLERBUTTONUP) ++seen->ups_;
    // SDL ignores the result of an event watch.
    return 1;
}

}  // namespace zor
