// Writing a whole file the user named, so that a full disk or a closed device is an error
// with its reason, never a quiet empty file.
#pragma once

#include <string>
#include <string_view>

namespace zor {

// Replaces `path` with `bytes`; false with the reason on failure, after which a regular file
// left half-written is removed. A pipe without a reader is an error, not a wait.
bool write_whole_file(const std::string& path, std::string_view bytes, std::string& why);

}  // namespace zor
