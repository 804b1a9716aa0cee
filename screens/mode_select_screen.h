// The hub: every other screen returns here, and every opening saves the store.
#pragma once

#include "module1/module1.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"

namespace zor {

class SpriteBank;

class Form2 final : public Form {
public:
    Form2(Host& host, Module1& shared, SpriteBank& bank);

    void Form_Load() override;
    const Timer* frame_timer() const override { return &Timer1; }

    void Com_Click(int Index);
    void Command4_Click();
    void Command5_Click();
    void Command2_Click();
    void Timer1_Timer();

    Control Command1;  // the "ＧＡＭＥ　ＭＯＤＥ" banner
    ControlArray Com;
    Control Command4;
    Control Command5;
    Control Command2;
    Timer Timer1;

private:
    Module1& shared_;
    SpriteBank& bank_;
};

// A font size as the font keeps it: a fixed-point number with four decimals.
double font_size_as_kept(double points);

}  // namespace zor
