/*
 * Plain data passed between the code that asks for a message box and the backend that shows and
 * answers it.
 */
#pragma once

#include <string>

namespace zor {

enum class MessageBoxButtons { OK, OKCancel };
enum class MessageBoxIcon { None, Question };
enum class MessageBoxAnswer { OK, Cancel };

struct MessageBoxRequest {
    std::string text;
    MessageBoxButtons buttons = MessageBoxButtons::OK;
    MessageBoxIcon icon = MessageBoxIcon::None;
    std::string title;  // the window's caption when empty
};

}  // namespace zor
