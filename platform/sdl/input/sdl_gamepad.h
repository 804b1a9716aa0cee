// Every SDL game controller as one pad: the D-pad and the left stick give the directions, A
// and B the buttons; controllers come and go while the program runs.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/forms/pad.h"
#include "platform/forms/step_event.h"

union SDL_Event;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name

namespace zor {

class SdlGamepads {
public:
    // A stick this far from the centre (of 32767) counts as a direction, as SDL's own
    // controller mappings suggest for digital use.
    static constexpr int kDeadZone = 16000;

    SdlGamepads() = default;  // sees no pad until started
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's controller subsystem (its device scan takes a few milliseconds); pads
    // already plugged in then come as "added" events. Once only.
    void start();
    // Takes a controller's event (added, removed, a button, an axis); false for any other.
    bool take(const SDL_Event& e, int64_t now_us, std::vector<StepEvent>& out);
    PadState& state() { return state_; }
    int count() const { return static_cast<int>(open_.size()); }

private:
    void open(int device_index);
    void update_stick(int64_t now_us, std::vector<StepEvent>& out);

    bool started_ = false;
    std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance id
    // Each source of a direction, so that the D-pad and the stick together release once.
    struct Sources {
        bool dpad = false, stick = false;
    };
    std::map<int32_t, std::array<Sources, 4>> sources_;
    PadState state_;
};

}  // namespace zor
