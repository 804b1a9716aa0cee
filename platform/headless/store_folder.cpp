/*
 * Settles which folder a run keeps its store in and cleans up after temporary ones. The
 * constructor either creates the caller's folder or picks a base, clears leftovers there and makes
 * a uniquely named folder; it leaves a reason in problem_ when that fails. The process id in each
 * temporary name is what lets a later run tell leftovers from folders still in use.
 */
#include "platform/headless/store_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/formats/printable_text.h"
#include "platform/os/process.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// The folder temporary stores are made in: $TMPDIR when set, else /tmp.
bool temporary_base(std::string& base, std::string& why) {
    const char* env = std::getenv("TMPDIR");
    base = env && *env ? env : "/tmp";
    std::error_code ec;
    const fs::file_status status = fs::status(base, ec);
    if (fs::is_directory(status)) return true;
    const std::string named = env && *env ? "TMPDIR " + printable(base) : printable(base);
    why = named + (fs::exists(status) ? " is not a folder" : " does not exist") +
          "; give a store folder with --store DIR";
    return false;
}

constexpr const char* kTemporaryPrefix = "zorubaton-store-";

// Temporary stores of runs that were killed: "zorubaton-store-PID-XXXXXX" whose process is gone.
void remove_stale_stores(const std::string& base) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTemporaryPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::strlen(kTemporaryPrefix));
        const size_t dash = rest.find('-');
        // The text before the first dash must be one to nine digits, which also keeps stol in
        // range: "1234-aB3xYz" has its dash and its first non-digit both at 4, giving 1234.
        if (dash == 0 || dash == std::string::npos || dash > 9 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (pid == current_process_id() || process_may_be_alive(pid)) continue;
        struct stat st;
        // Only a real folder of this user: never a link, never someone else's.
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            continue;
        // A separate error code, because one in ec would end the scan after a single folder that
        // cannot be removed.
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

}  // namespace

StoreFolder::StoreFolder(const std::string& given) {
    if (!given.empty()) {
        std::error_code ec;
        fs::create_directories(given, ec);
        // Whether the folder exists decides the outcome; the error code only supplies the reason.
        if (!fs::is_directory(given)) {
            problem_ = "cannot use " + printable(given) + " as the store folder" +
                       (ec ? ": " + ec.message() : ": it is not a folder");
            return;
        }
        path_ = given;
        return;
    }
    std::string base;
    if (!temporary_base(base, problem_)) return;
    remove_stale_stores(base);
    std::string pattern =
        (fs::path(base) / (kTemporaryPrefix + std::to_string(current_process_id()) + "-XXXXXX"))
            .string();
    // mkdtemp writes the final name over the X's in pattern, so path_ is taken from it afterwards.
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a store folder in " + printable(base) + ": " +
                   std::strerror(errno) + "; give one with --store DIR";
        return;
    }
    path_ = pattern;
    // Set only once the folder has been made here, so the destructor leaves a folder named by the
    // caller alone.
    temporary_ = true;
}

StoreFolder::~StoreFolder() {
    if (temporary_) {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
}

}  // namespace zor
