// What reached the program through the core step, told as it happens (a recorder writes it
// down as a script).
#pragma once

#include "platform/forms/message_box.h"

namespace zor {

struct Control;
class Form;

class StepObserver {
public:
    virtual ~StepObserver() = default;
    // After each input has run its handlers (a box it opened is waiting now).
    virtual void after_input() = 0;
    // A key the active screen gets (never the window's own keys, never a box's).
    virtual void key(int key_code, int shift) = 0;
    // The mouse moved the keyboard focus on `form` from `from` to its focused control now.
    virtual void focus_moved_by_mouse(Form& form, Control* from) = 0;
    // A control pressed: by a mouse button released over it, or by name.
    virtual void clicked(const Control& control) = 0;
    virtual void answered(MessageBoxAnswer answer) = 0;
    virtual void closed() = 0;
};

}  // namespace zor
