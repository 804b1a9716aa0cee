// A small screen with one of every kind of control, for the platform's own tests.
#pragma once

#include <memory>

#include "module1/module1.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/media_device.h"
#include "platform/forms/timer.h"

namespace zor {

// The controls and counters are public so that tests can read and change them directly.
class TestForm final : public Form {
public:
    explicit TestForm(Host& host);

    void Form_Load() override;
    void Form_KeyDown(int key_code, int shift) override;
    // Names Timer1 as the timer that paces this screen, for code that waits for a number of
    // frames.
    const Timer* frame_timer() const override { return &Timer1; }

    Control Label1;
    Control Image1;
    Control Shape1;
    // Must stay ahead of Label2: members are constructed in declaration order, and Label2 is given
    // this control as its parent.
    Control Frame1;
    Control Label2;  // inside Frame1
    Control Command1;
    Control Command2;
    Control Option1[2];
    Control Check1;
    Control Text1;
    Timer Timer1;
    MediaDevice MMControl1;
    // Runs of Timer1 since this form was constructed; loading it again does not reset the count.
    int ticks = 0;
    int keys = 0;
};

class TestApplication final : public Application {
public:
    void register_forms(Host& host) override;
    std::string first_form() const override { return "TestForm"; }
    void dump_state(JsonWriter& json) const override;

private:
    // The forms registered here are not handed this object; it is there for dump_state to write
    // out.
    Module1 shared_;
};

}  // namespace zor
