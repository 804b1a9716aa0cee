#include "platform/os/paths.h"

#include <windows.h>

#include <string>

#include "platform/os/windows/system_text.h"

namespace zor {

std::string executable_folder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return ".";
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);  // a long path, cut short
    }
    const std::string path = utf8_text(buffer.c_str());
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The program, its media and its fonts lie in one folder, in the build tree and installed alike.
std::string data_folder(const std::string&) {
    return executable_folder();
}

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '\\' || last == '/' ? folder + name : folder + '\\' + name;
}

bool is_plain_file_name(const std::string& name) {
    // Either slash separates, and a colon names a drive ("C:x") or a stream ("x:y").
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

bool file_exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide_text(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace zor
