// SDL events made from plain values, as SDL would deliver them: what tests without a window feed
// the desktop's translation. Includes no SDL header.
#pragma once

#include <cstdint>

union SDL_Event;

namespace zor {

// The modifier keys held, as SDL tells them apart.
enum SampleModifier : unsigned {
    kLeftShift = 1,
    kRightShift = 2,
    kLeftCtrl = 4,
    kRightCtrl = 8,
    kLeftAlt = 16,
    kRightAlt = 32,
    kGui = 64,
    kNumLock = 128,
    kCapsLock = 256,
};

enum class SampleWindowEvent { Close, Exposed, SizeChanged, Moved, FocusGained };

class SdlEventSample {
public:
    // A key by SDL's own name for it ("Left", "Keypad Enter", "A", "F11").
    static SdlEventSample key_down(const char* sdl_key_name, unsigned modifiers = 0,
                                   bool repeat = false);
    static SdlEventSample key_up(const char* sdl_key_name);
    // button: 1 left, 2 middle, 3 right, as SDL numbers them.
    static SdlEventSample mouse_button(bool down, int button, int x, int y);
    static SdlEventSample mouse_motion(int x, int y);
    static SdlEventSample window(SampleWindowEvent kind, int data1 = 0, int data2 = 0);
    static SdlEventSample quit();

    const SDL_Event& event() const;
    // Puts it in SDL's own queue, as a window's event arrives: true when SDL took it.
    bool push() const;
    // The keycode SDL has for a name; 0 for a name it does not know.
    static int32_t sdl_keycode(const char* sdl_key_name);

private:
    SdlEventSample();
    alignas(8) unsigned char bytes_[56];
};

}  // namespace zor
