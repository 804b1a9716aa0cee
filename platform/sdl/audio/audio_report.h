// Where the audio's one-line reports go: stderr for the player, a list for a test.
#pragma once

#include <functional>
#include <string>

namespace zor {

using AudioReport = std::function<void(const std::string&)>;

}  // namespace zor
