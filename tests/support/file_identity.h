// Which file a name stands for: it changes when a save puts a new file under the name, and not
// when the same file is written over.
#pragma once

#include <cstdint>
#include <string>

namespace zor::testing {

// 0 when there is no file by that name.
std::uint64_t file_identity(const std::string& path);

}  // namespace zor::testing
