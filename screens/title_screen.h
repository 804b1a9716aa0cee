// The title screen: the program starts here; its load reads the store and sets the defaults.
#pragma once

#include "module1/module1.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace zor {

class Form1 final : public Form {
public:
    Form1(Host& host, Module1& shared);

    void Form_Load() override;
    void Command2_Click();

    Control Label1;
    Control Image1;
    Control Label2;
    // Declared first of the two buttons, so that the focus at load is on the start button.
    Control Command2;
    Control Command1;

private:
    Module1& shared_;
};

// The credit line under the title picture: this program's name and year.
inline constexpr const char* kCreditLine = "ゾルバトン 2026";

}  // namespace zor
