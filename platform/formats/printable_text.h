// Text from outside (a path, an argument, a file's bytes) made fit for a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zor {

// Control and stray bytes as \xNN, and when longer than `limit` bytes its middle cut out for
// "…", so that nothing echoed can move the terminal's cursor or flood a line.
std::string printable(std::string_view text, std::size_t limit = 240);

}  // namespace zor
