// A file's whole bytes, for tests that look at what the program wrote; empty if unreadable.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zor::testing {

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zor::testing
