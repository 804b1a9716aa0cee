/*
 * Finds the program's data starting from the executable's own location, not the working folder.
 * data_folder tries the executable's folder, then the installed one beside it, taking the first
 * where the probe file is a regular file.
 */
#include "platform/os/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

// Where an installed tree keeps the data, relative to the executable's folder, so that the
// tree can be moved as a whole.
#ifndef ZOR_DATADIR_FROM_BINDIR
#define ZOR_DATADIR_FROM_BINDIR "../share/zorubaton"
#endif

namespace zor {

std::string executable_folder() {
#if defined(__linux__)
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string path(buf, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        // "/opt/bin/zor" gives "/opt/bin"; "/zor" gives "/", since cutting at slash 0 would leave
        // nothing.
        if (slash != std::string::npos) return slash == 0 ? "/" : path.substr(0, slash);
    }
#endif
    return ".";
}

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char sep = '/';
    return folder.back() == sep ? folder + name : folder + sep + name;
}

bool is_plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string data_folder(const std::string& probe_file) {
    std::string exe = executable_folder();
    if (file_exists(join_path(exe, probe_file))) return exe;
    // Folds the ".." as text: "/opt/bin" leads to "/opt/share/zorubaton".
    std::string installed =
        std::filesystem::path(join_path(exe, ZOR_DATADIR_FROM_BINDIR)).lexically_normal().string();
    if (file_exists(join_path(installed, probe_file))) return installed;
    // With the probe file in neither place, the result is still a folder name, not a sign of
    // failure.
    return exe;
}

}  // namespace zor
