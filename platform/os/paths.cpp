#include "platform/os/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#ifndef ZOR_INSTALL_DATADIR
#define ZOR_INSTALL_DATADIR "/usr/local/share/zorubaton"
#endif

namespace zor {

std::string executable_folder() {
#if defined(__linux__)
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string path(buf, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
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

bool file_exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string data_folder(const std::string& probe_file) {
    const std::string exe = executable_folder();
    if (file_exists(join_path(exe, probe_file))) return exe;
    if (file_exists(join_path(ZOR_INSTALL_DATADIR, probe_file))) return ZOR_INSTALL_DATADIR;
    return exe;
}

}  // namespace zor
