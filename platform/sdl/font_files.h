// The layout's font names mapped to installed font files through fontconfig: one table.
#pragma once

#include <string>

namespace zor {

// The file for a layout font name ("ＭＳ ゴシック" and the like), any Japanese font when the
// family is not installed, "" when there is none at all.
std::string font_file_for(const std::string& layout_name, bool bold);
// Whether the layout's font is drawn bold whatever the control asks.
bool substitute_is_bold(const std::string& layout_name);

}  // namespace zor
