/*
 * Carries UTF-8 text into and out of std::filesystem::path by way of char8_t, because a path built
 * from plain char is read in the system's narrow encoding, which on Windows need not be UTF-8.
 */
#include <string>

#include "platform/os/paths.h"

namespace zor {

std::filesystem::path utf8_path(const std::string& path) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace zor
