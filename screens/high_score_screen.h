// The five best rows, and their erasing after a confirmation.
#pragma once

#include <string>

#include "module1/module1.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace zor {

class Form7 final : public Form {
public:
    Form7(Host& host, Module1& shared);

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

    // "ＯＫ" ahead of the erase button and the list, so that the focus at load is on it.
    Control Command1;
    Control Command2;
    Control Text1;

private:
    Module1& shared_;
};

}  // namespace zor
