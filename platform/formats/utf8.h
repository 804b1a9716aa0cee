#pragma once

#include <cstddef>
#include <string>

namespace zor {

// Length of the well-formed UTF-8 sequence starting at s[i] (1 for ASCII), 0 where the bytes
// there are not one: overlong forms, surrogates and code points past U+10FFFF included.
std::size_t utf8_sequence_length(const std::string& s, std::size_t i);

}  // namespace zor
