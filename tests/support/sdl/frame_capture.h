// The frames a desktop presents, drawn by its presenter into memory at scale 1: the screen
// and the waiting box as the player sees them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/message_box.h"
#include "platform/forms/message_box_input.h"

namespace zor {

class CoreStep;
class Form;

namespace testing {

class FrameCapture {
public:
    FrameCapture(int w, int h);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // For the step's settings: a box laid out as it will be drawn.
    MessageBoxButtonPlaces lay_out_box(const MessageBoxRequest& request, int w, int h);
    void present(const CoreStep& step, Form* form, bool whole);
    // The last frame as 0xAARRGGBB words, row by row.
    std::vector<uint32_t> pixels() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace testing
}  // namespace zor
