// The script's names of keys ("Left", "Shift+Tab", "F1", "65"): what the recorder writes and the
// driver reads, from one table.
#pragma once

#include <string>

namespace zor {

// The name of a virtual code with its modifiers: `Shift+Tab`, `Left`, `E`, `112`.
std::string script_key_name(int key_code, int shift);

// False for a name that is no key.
bool parse_key(std::string name, int& code, int& shift);

}  // namespace zor
