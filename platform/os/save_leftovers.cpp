/*
 * Clears a folder of temporary files whose names carry the id of a process that has gone. A name
 * must match in full, and its process must be dead, before the file is touched.
 */
#include <string>
#include <vector>

#include "platform/os/file_calls.h"
#include "platform/os/file_system.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"

namespace zor {

void remove_save_leftovers(const std::string& folder, const std::string& file) {
    std::vector<std::string> names;
    if (!folder_entries(folder, names)) return;
    const std::string prefix = file + ".tmp-";
    const std::string backup_suffix = ".bak";
    for (const std::string& name : names) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // For file "a.ini", the name "a.ini.tmp-812.bak" leaves "812.bak" here, then "812".
        std::string digits = name.substr(prefix.size());
        if (digits.size() > backup_suffix.size() &&
            digits.compare(digits.size() - backup_suffix.size(), backup_suffix.size(),
                           backup_suffix) == 0)
            digits.resize(digits.size() - backup_suffix.size());
        // Nine digits fit even a 32-bit long, so stol cannot throw for range.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::stol(digits);
        if (pid == current_process_id() || process_may_be_alive(pid)) continue;
        const std::string path = join_path(folder, name);
        if (is_regular_file(path)) remove_file(path.c_str());
    }
}

}  // namespace zor
