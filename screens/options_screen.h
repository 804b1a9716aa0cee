// The options: the quota, and the MIDI tune and the WAVE effects on or off.
#pragma once

#include "module1/module1.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

namespace zor {

class Form3 final : public Form {
public:
    Form3(Host& host, Module1& shared);

    void Form_Load() override;
    void iii_Click(int Index);

    Control Label1;
    ControlArray Label2;
    // Ahead of the choices, so that the focus at load is on "ＯＫ".
    ControlArray iii;
    ControlArray opt1;
    Control OPT3;
    Control OPT4;

private:
    Module1& shared_;
};

}  // namespace zor
