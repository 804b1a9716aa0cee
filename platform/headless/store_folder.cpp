/*
 * Settles on a settings folder in the constructor and, for a temporary one, removes it in the
 * destructor. A given path is created if needed and used as it is; an empty one leads to finding
 * the temporary base, sweeping it for leftovers and making a fresh folder there. On failure path_
 * stays empty and problem_ says why. temporary_ is set only once the folder is made, so the
 * destructor leaves a folder the caller named alone.
 */
#include "platform/headless/store_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/formats/port_messages.h"
#include "platform/formats/printable_text.h"
#include "platform/os/file_calls.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/temporary_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// The folder temporary stores are made in (temporary_base).
bool temporary_base(std::string& base, std::string& why) {
    const TemporaryBase found = zor::temporary_base();
    base = found.path;
    std::error_code ec;
    const fs::file_status status = fs::status(utf8_path(base), ec);
    if (fs::is_directory(status)) return true;
    const std::string named =
        found.variable.empty() ? printable(base) : found.variable + " " + printable(base);
    why = message(
        fs::exists(status) ? Message::temporary_base_not_a_folder : Message::temporary_base_missing,
        {named});
    return false;
}

// The sweep recognises leftovers by this prefix and the process id after it, so the name the
// constructor builds must keep the same form.
constexpr const char* kTemporaryPrefix = "zorubaton-store-";

// Temporary stores of runs that were killed: "zorubaton-store-PID-XXXXXX" whose process is gone.
void remove_stale_stores(const std::string& base) {
    std::vector<std::string> names;
    if (!folder_entries(base, names)) return;
    for (const std::string& name : names) {
        if (name.rfind(kTemporaryPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::strlen(kTemporaryPrefix));
        const size_t dash = rest.find('-');
        // One to nine digits must stand right before the dash: "1234-ab12cd" passes with dash at
        // 4, while "-ab" and "12x-ab" do not. Nine digits also keep std::stol within a 32-bit
        // long.
        if (dash == 0 || dash == std::string::npos || dash > 9 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (pid == current_process_id() || process_may_be_alive(pid)) continue;
        const std::string path = join_path(base, name);
        // Only a real folder of this user: never a link, never someone else's.
        if (!is_own_folder(path)) continue;
        std::error_code ignored;
        fs::remove_all(utf8_path(path), ignored);
    }
}

}  // namespace

StoreFolder::StoreFolder(const std::string& given) {
    if (!given.empty()) {
        std::error_code ec;
        fs::create_directories(utf8_path(given), ec);
        // Judged by what is there now, since create_directories also returns false for a folder
        // that already existed; ec only chooses the wording.
        if (!fs::is_directory(utf8_path(given))) {
            problem_ =
                ec ? message(Message::store_folder_unusable, {printable(given), ec.message()})
                   : message(Message::store_folder_not_a_folder, {printable(given)});
            return;
        }
        path_ = given;
        return;
    }
    std::string base;
    if (!temporary_base(base, problem_)) return;
    remove_stale_stores(base);
    std::string pattern =
        join_path(base, kTemporaryPrefix + std::to_string(current_process_id()) + "-XXXXXX");
    if (!make_unique_folder(pattern)) {
        problem_ =
            message(Message::store_folder_cannot_make, {printable(base), std::strerror(errno)});
        return;
    }
    path_ = pattern;
    temporary_ = true;
}

StoreFolder::~StoreFolder() {
    if (temporary_) {
        std::error_code ec;
        fs::remove_all(utf8_path(path_), ec);
    }
}

}  // namespace zor
