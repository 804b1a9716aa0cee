/*
 * Turns keys and mouse events on a message box into an answer, or into a change of focus or held
 * button. Button 0 is OK and button 1, if there is one, Cancel.
 */
#include "platform/forms/message_box_input.h"

#include "platform/forms/keys.h"

namespace zor {

MessageBoxInput::MessageBoxInput(MessageBoxButtons buttons, const MessageBoxButtonPlaces& places)
    : button_count_(buttons == MessageBoxButtons::OKCancel ? 2 : 1), places_(places) {}

MessageBoxAnswer MessageBoxInput::answer_of(int button) const {
    return button_count_ == 2 && button == 1 ? MessageBoxAnswer::Cancel : MessageBoxAnswer::OK;
}

int MessageBoxInput::button_at(int x, int y) const {
    for (int i = 0; i < button_count_; ++i)
        if (places_.buttons[i].contains(x, y)) return i;
    return -1;
}

std::optional<MessageBoxAnswer> MessageBoxInput::key_down(int key_code, bool& changed) {
    switch (key_code) {
        case kKeyReturn:
        case kKeySpace:
            return answer_of(focused_);
        case kKeyEscape:  // the way out: Cancel where there is one
            // The last button is Cancel in a box of two, and OK in a box of one.
            return answer_of(button_count_ - 1);
        case kKeyTab:
        case kKeyLeft:
        case kKeyRight:
            // With at most two buttons, both arrows and Tab make the same step.
            focused_ = (focused_ + 1) % button_count_;
            changed = true;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<MessageBoxAnswer> MessageBoxInput::mouse_down(int x, int y, bool& changed) {
    pressed_ = button_at(x, y);
    if (pressed_ >= 0) focused_ = pressed_;
    changed = true;
    return std::nullopt;
}

std::optional<MessageBoxAnswer> MessageBoxInput::mouse_up(int x, int y, bool& changed) {
    if (pressed_ < 0) return std::nullopt;
    const int was = pressed_;
    pressed_ = -1;
    changed = true;
    // Only a release over the button that went down answers; sliding off it first lets the user
    // change their mind.
    if (button_at(x, y) == was) return answer_of(was);
    return std::nullopt;
}

}  // namespace zor
