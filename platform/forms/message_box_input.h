// The waiting message box as the keyboard and the mouse work it: which button has the focus,
// which is held down, and which answer a key or a click gives.
#pragma once

#include <optional>

#include "platform/forms/message_box.h"

namespace zor {

// A rectangle in client pixels at scale 1.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where the box's buttons stand: OK, then Cancel when there is one.
struct MessageBoxButtonPlaces {
    PixelRect buttons[2];
};

class MessageBoxInput {
public:
    MessageBoxInput(MessageBoxButtons buttons, const MessageBoxButtonPlaces& places);

    int button_count() const { return button_count_; }
    int focused() const { return focused_; }
    int pressed() const { return pressed_; }  // -1: none held

    // Each returns the answer the input gives, if it gives one; `changed` says the box's look
    // moved (focus or a button held).
    std::optional<MessageBoxAnswer> key_down(int key_code, bool& changed);
    std::optional<MessageBoxAnswer> mouse_down(int x_px, int y_px, bool& changed);
    std::optional<MessageBoxAnswer> mouse_up(int x_px, int y_px, bool& changed);

private:
    int button_at(int x_px, int y_px) const;
    MessageBoxAnswer answer_of(int button) const;

    int button_count_;
    MessageBoxButtonPlaces places_;
    int focused_ = 0;
    int pressed_ = -1;
};

}  // namespace zor
