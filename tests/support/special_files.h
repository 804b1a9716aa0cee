// Files that are not regular files, for the checks that refuse them: a FIFO exists on POSIX
// systems only, so a case that needs one is left out on Windows.
#pragma once

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zor::testing {

#ifdef _WIN32
inline constexpr bool kHaveFifos = false;
// A device that opens as a file but is none.
inline constexpr const char* kDevice = "NUL";
inline constexpr const char* kNullDevice = "NUL";
inline bool make_fifo(const std::string&) {
    return false;
}
#else
inline constexpr bool kHaveFifos = true;
inline constexpr const char* kDevice = "/dev/zero";
inline constexpr const char* kNullDevice = "/dev/null";
inline bool make_fifo(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}
#endif

}  // namespace zor::testing
