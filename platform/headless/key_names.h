// The driver's names of keys ("Left", "Shift+Tab", "F1", "65") as virtual codes and modifiers.
#pragma once

#include <string>

namespace zor {

// False for a name that is no key.
bool parse_key(std::string name, int& code, int& shift);

}  // namespace zor
