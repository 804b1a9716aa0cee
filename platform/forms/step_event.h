// What a host tells the core step came in: the one vocabulary of every backend's input.
#pragma once

#include <cstdint>

namespace zor {

struct StepEvent {
    enum class Kind {
        KeyDown,    // key: a virtual code; shift: the modifier bits; repeat: held down
        MouseDown,  // the primary button; x, y in window pixels
        MouseUp,
        Close,    // the window manager asks the program to end
        Resized,  // x, y: the window's output size in pixels
        Exposed,  // the window's pixels were lost
        Moved,    // x, y: the window's new place on the desktop, pixels
        Pad,      // key: a PadButton; repeat: held down
    };
    Kind kind = Kind::Exposed;
    int key = 0;
    int shift = 0;
    bool repeat = false;
    int x = 0, y = 0;
    // When it came, on the clock of the host that hands it to the step; -1: at the step's now.
    int64_t at_us = -1;

    StepEvent at(int64_t t_us) const {
        StepEvent e = *this;
        e.at_us = t_us;
        return e;
    }

    static StepEvent key_down(int key, int shift = 0, bool repeat = false) {
        return {Kind::KeyDown, key, shift, repeat, 0, 0, -1};
    }
    static StepEvent mouse_down(int x, int y) { return {Kind::MouseDown, 0, 0, false, x, y, -1}; }
    static StepEvent mouse_up(int x, int y) { return {Kind::MouseUp, 0, 0, false, x, y, -1}; }
    static StepEvent close() { return {Kind::Close, 0, 0, false, 0, 0, -1}; }
    static StepEvent resized(int w, int h) { return {Kind::Resized, 0, 0, false, w, h, -1}; }
    static StepEvent exposed() { return {Kind::Exposed, 0, 0, false, 0, 0, -1}; }
    static StepEvent moved(int x, int y) { return {Kind::Moved, 0, 0, false, x, y, -1}; }
    static StepEvent pad(int button, bool repeat) {
        return {Kind::Pad, button, 0, repeat, 0, 0, -1};
    }
};

}  // namespace zor
