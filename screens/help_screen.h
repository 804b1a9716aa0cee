// The program's own help, opened by F1 over any screen and closed back to it.
#pragma once

#include <string>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace zor {

class HelpForm final : public Form {
public:
    explicit HelpForm(Host& host);

    void Form_Load() override;
    void Form_KeyDown(int key_code, int shift) override;
    void Command1_Click();

    Control Command1;  // "閉じる", first so that Enter and Space close at once
    Control Label1;
    Control Label2;
    Control Label3;
    Control Label4;
};

// Where the options and the high scores are kept: the store's folder and file.
std::string settings_file_path(const Host& host);

}  // namespace zor
