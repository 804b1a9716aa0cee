// A game controller made by SDL itself (its virtual joystick), for tests of the pad without
// a device or a window.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/forms/step_event.h"

struct _SDL_Joystick;  // NOLINT(bugprone-reserved-identifier): SDL's own name
union SDL_Event;

namespace zor {

class DesktopInput;

class VirtualPad {
public:
    enum class Button { A, B, DpadUp, DpadDown, DpadLeft, DpadRight };
    enum class Axis { LeftX, LeftY, RightX };

    // SDL's joystick subsystem must be up: a started SdlGamepads, or start_joysticks().
    VirtualPad();
    // SDL's joystick subsystem alone, for a pad plugged in before the program starts its pads.
    static bool start_joysticks();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    // Whether a program's controller subsystem has opened it as a game controller.
    bool opened_as_controller() const;
    void set(Button b, bool down);
    void set(Axis a, int value);
    void detach();

    // Hands every SDL event waiting to the desktop's input, as the desktop's loop does.
    static void pump(DesktopInput& input, int64_t now_us);

private:
    int device_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
};

// The controller buttons SDL has queued while it lives, counted as the thread that pumps SDL's
// events queues them: a player on another thread waits for a press to be taken, not for a time.
class QueuedButtons {
public:
    QueuedButtons();
    ~QueuedButtons();
    QueuedButtons(const QueuedButtons&) = delete;
    QueuedButtons& operator=(const QueuedButtons&) = delete;

    int downs() const { return downs_.load(); }
    int ups() const { return ups_.load(); }

private:
    static int watch(void* self, SDL_Event* e);
    std::atomic<int> downs_{0};
    std::atomic<int> ups_{0};
};

}  // namespace zor
