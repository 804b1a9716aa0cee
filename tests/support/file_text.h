// A file's whole bytes, for tests that look at what the program wrote; empty if unreadable.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/paths.h"

namespace zor::testing {

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A path as the program names it, in UTF-8 (a Windows user folder named 山田).
inline std::string file_text(const std::string& path) {
    return file_text(utf8_path(path));
}

}  // namespace zor::testing
