#include "platform/os/settings_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/paths.h"

namespace zor {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string password_home() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool absolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

}  // namespace

std::string default_store_folder() {
    const std::string xdg = environment("XDG_CONFIG_HOME");
    // A relative value is invalid by the XDG rules and would depend on the working folder.
    if (absolute(xdg)) return join_path(xdg, "zorubaton");
    std::string home = environment("HOME");
    if (home.empty()) home = password_home();
    if (!absolute(home)) return "";
    return join_path(join_path(home, ".config"), "zorubaton");
}

}  // namespace zor
