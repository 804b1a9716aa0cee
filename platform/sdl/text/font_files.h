// The layout's font names mapped to installed font files, through fontconfig when the IPA files
// are not where their packages put them: one table.
#pragma once

#include <string>
#include <vector>

namespace zor {

// The file for a layout font name ("ＭＳ ゴシック" and the like), any Japanese font when the
// family is not installed, "" when there is none at all.
std::string font_file_for(const std::string& layout_name, bool bold);
// The file of an IPA family where its package puts it, "" when it is not there.
std::string usual_font_file(const std::string& family);

// Every installed font that covers Japanese, best first: the fallbacks when the file above is
// missing, will not open or lacks the glyphs.
std::vector<std::string> japanese_font_files();
// Whether the layout's font is drawn bold whatever the control asks.
bool substitute_is_bold(const std::string& layout_name);

}  // namespace zor
