// Writing a whole file the user named, so that a full disk or a closed device is an error
// with its reason, never a quiet empty file.
#pragma once

#include <string>
#include <string_view>

namespace zor {

// Whether a file already there may be replaced; a new file is never made through a link.
enum class WriteTo { replace, new_file };

// Writes `bytes` as `path`; false with the reason on failure, after which a regular file left
// half-written is removed. A pipe without a reader is an error, not a wait.
bool write_whole_file(const std::string& path, std::string_view bytes, std::string& why,
                      WriteTo to = WriteTo::replace);

}  // namespace zor
