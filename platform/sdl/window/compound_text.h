// Compound text, the encoding of X11's old text properties, for the game's Japanese titles.
#pragma once

#include <optional>
#include <string>

namespace zor {

// ASCII as itself and every other character in JIS X 0208, the set Japanese window managers
// of any age decode; none when a character is in neither (or is a control character).
std::optional<std::string> japanese_compound_text(const std::string& utf8);

}  // namespace zor
