#include "platform/os/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/os/file_read.h"
#include "platform/formats/ini_text.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <filesystem>
#endif

namespace zor {
namespace {

using Sections = IniSections;

// A hand-written settings file is tiny; anything bigger is not ours.
constexpr std::size_t kMaxFileSize = 1u << 20;
// A file read in must leave this much room, so that saving the game's own values back never
// runs into the limit.
constexpr std::size_t kRoomToGrow = 64u << 10;

std::string error_text(int error) {
    return std::generic_category().message(error);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ---- The only place with operating-system calls. ----

#if !defined(_WIN32)

std::string password_home() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string fallback_folder() {
    std::string home = environment("HOME");
    if (home.empty()) home = password_home();
    if (home.empty()) return "./zorubaton-settings";
    return join_path(join_path(home, ".config"), "zorubaton");
}

bool path_exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Moves `path` to the first free "<path>.corrupt-N"; never replaces an existing file.
bool move_aside(const std::string& path, std::string& moved_to, std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        // link() refuses to replace, so a file appearing meanwhile is safe.
        if (link(path.c_str(), candidate.c_str()) == 0) {
            if (unlink(path.c_str()) == 0) {
                moved_to = candidate;
                return true;
            }
            why = error_text(errno);
            unlink(candidate.c_str());
            return false;
        }
        if (errno == EEXIST) continue;
        // Directories and file systems without hard links: check, then rename.
        if (path_exists(candidate)) continue;
        if (rename(path.c_str(), candidate.c_str()) == 0) {
            moved_to = candidate;
            return true;
        }
        why = error_text(errno);
        return false;
    }
    why = "too many damaged copies already";
    return false;
}

bool make_folders(const std::string& folder, std::string& why) {
    if (folder.empty()) return true;
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') continue;
        const std::string prefix = folder.substr(0, end);
        if (prefix.back() == '/') continue;
        if (mkdir(prefix.c_str(), 0700) == 0) continue;
        const int error = errno;
        if (error == EEXIST && is_folder(prefix)) continue;
        why = error == EEXIST ? prefix + " exists and is not a folder"
                              : "cannot create folder " + prefix + ": " + error_text(error);
        return false;
    }
    return true;
}

int create_exclusive(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::ptrdiff_t write_file(int fd, const char* data, std::size_t size) {
    return write(fd, data, size);
}

int sync_fd(int fd) {
    return fsync(fd);
}

int close_file(int fd) {
    return close(fd);
}

int remove_file(const std::string& path) {
    return unlink(path.c_str());
}

// Temporaries "<file>.tmp-PID" of runs that died mid-save; only regular files are removed.
void remove_stale_temporaries(const std::string& folder, const std::string& file) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const std::string prefix = file + ".tmp-";
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::stol(digits);
        if (pid == current_process_id() || process_may_be_alive(pid)) continue;
        const std::string path = join_path(folder, name);
        if (is_regular_file(path)) unlink(path.c_str());
    }
    closedir(dir);
}

int sync_folder_with(const std::string& folder, int (*sync)(int)) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int result = sync(fd);
    const int error = errno;
    close(fd);
    // Some file systems cannot sync a folder; the file itself is already on disk.
    if (result != 0 && (error == EINVAL || error == ENOTSUP)) result = 0;
    errno = error;
    return result;
}

#else  // Windows: same helpers on the C runtime; not yet exercised.

std::string fallback_folder() {
    std::string base = environment("APPDATA");
    if (base.empty()) base = environment("USERPROFILE");
    if (base.empty()) return "./zorubaton-settings";
    return join_path(base, "zorubaton");
}

bool path_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool is_regular_file(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

bool move_aside(const std::string& path, std::string& moved_to, std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (path_exists(candidate)) continue;
        if (std::rename(path.c_str(), candidate.c_str()) == 0) {
            moved_to = candidate;
            return true;
        }
        why = error_text(errno);
        return false;
    }
    why = "too many damaged copies already";
    return false;
}

bool make_folders(const std::string& folder, std::string& why) {
    if (folder.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) why = "cannot create folder " + folder + ": " + ec.message();
    return !ec;
}

int create_exclusive(const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

std::ptrdiff_t write_file(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(size));
}

int sync_fd(int fd) {
    return _commit(fd);
}

int close_file(int fd) {
    return _close(fd);
}

int remove_file(const std::string& path) {
    return std::remove(path.c_str());
}

void remove_stale_temporaries(const std::string&, const std::string&) {}

int sync_folder_with(const std::string&, int (*)(int)) {
    return 0;
}

#endif

int real_rename(const char* from, const char* to) {
#if !defined(_WIN32)
    return rename(from, to);
#else
    std::error_code ec;
    std::filesystem::rename(from, to, ec);  // replaces an existing target, like POSIX
    if (ec) errno = ec.default_error_condition().value();
    return ec ? -1 : 0;
#endif
}

}  // namespace

std::string default_store_folder() {
    const std::string xdg = environment("XDG_CONFIG_HOME");
    // A relative value is invalid by the XDG rules and would depend on the working folder.
    if (!xdg.empty() && xdg[0] == '/') return join_path(xdg, "zorubaton");
    return fallback_folder();
}

SettingsStore::SettingsStore(std::string folder, Reporter report)
    : folder_(std::move(folder)), report_(std::move(report)) {}

std::string SettingsStore::get(const std::string& application, const std::string& section,
                               const std::string& key, const std::string& fallback) {
    const AppData& data = app(application);
    const auto s = data.sections.find(section);
    if (s == data.sections.end()) return fallback;
    const auto k = s->second.find(key);
    return k == s->second.end() ? fallback : k->second;
}

void SettingsStore::put(const std::string& application, const std::string& section,
                        const std::string& key, const std::string& value) {
    AppData& data = app(application);
    auto& keys = data.sections[section];
    const auto it = keys.find(key);
    if (it != keys.end() && it->second == value) {
        data.rewritten = true;  // the file would come out the same, if it is still there
        return;
    }
    keys[key] = value;
    data.dirty = true;
}

bool SettingsStore::is_empty(const std::string& application) {
    for (const auto& entry : app(application).sections)
        if (!entry.second.empty()) return false;
    return true;
}

namespace {
std::function<void()>& saved_hook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void SettingsStore::after_each_save(std::function<void()> hook) {
    saved_hook() = std::move(hook);
}

bool SettingsStore::flush() {
    bool ok = true;
    for (auto& [application, data] : apps_) {
        // Unchanged values are written again only when the file has gone from the disk.
        if (data.rewritten && !data.dirty)
            data.dirty = !path_exists(join_path(folder_, ini_file_name_for(application)));
        data.rewritten = false;
        if (!data.dirty) continue;
        if (save(application, data)) {
            data.dirty = false;
            if (saved_hook()) saved_hook()();
        } else
            ok = false;  // stays dirty, so the next flush tries again
    }
    if (ok) write_failure_reported_ = false;
    return ok;
}

SettingsStore::AppData& SettingsStore::app(const std::string& application) {
    AppData& data = apps_[application];
    if (!data.loaded) {
        load(application, data);
        data.loaded = true;
    }
    return data;
}

void SettingsStore::load(const std::string& application, AppData& data) {
    const std::string path = join_path(folder_, ini_file_name_for(application));
    // After a crash between the two renames of a save only the backup is there.
    for (const std::string& candidate : {path, path + ".bak"}) {
        std::string bytes, why;
        const FileRead outcome = read_regular_file(candidate, kMaxFileSize, bytes, why);
        if (outcome == FileRead::missing) continue;
        if (outcome == FileRead::denied) {
            // Not damaged, only not ours to read: nothing may replace it.
            data.locked_by = candidate;
            data.sections.clear();
            report("settings file " + candidate + " " + why +
                   "; starting with defaults, and it will not be saved over");
            return;
        }
        Sections sections;
        if (outcome == FileRead::ok && ini_parse(bytes, sections, why)) {
            if (ini_serialize(sections).size() <= kMaxFileSize - kRoomToGrow) {
                data.sections = std::move(sections);
                return;
            }
            why = "holds more than " + size_text(kMaxFileSize - kRoomToGrow) +
                  " of settings, too much to save back";
        }
        std::string moved_to, move_error;
        if (move_aside(candidate, moved_to, move_error))
            report("settings file " + candidate + " is damaged (" + why + "); moved it to " +
                   moved_to);
        else
            report("settings file " + candidate + " is damaged (" + why +
                   ") and could not be moved to " + candidate + ".corrupt-N: " + move_error);
    }
}

bool SettingsStore::save(const std::string& application, const AppData& data) {
    const std::string path = join_path(folder_, ini_file_name_for(application));
    const std::string failed = "could not save settings to " + path + " (";
    const std::string kept = "); the file on disk is unchanged";

    if (!data.locked_by.empty()) {
        report_write_failure(failed + data.locked_by + " could not be read at start" + kept);
        return false;
    }
    const std::string text = ini_serialize(data.sections);
    if (text.size() > kMaxFileSize) {
        // It would be refused as damaged on the next start.
        report_write_failure(failed + "the settings exceed 1 MiB" + kept);
        return false;
    }
    std::string why;
    if (!make_folders(folder_, why)) {
        report_write_failure(failed + why + kept);
        return false;
    }

    remove_stale_temporaries(folder_, ini_file_name_for(application));
    const std::string temporary = path + ".tmp-" + std::to_string(current_process_id());
    int fd = create_exclusive(temporary);
    if (fd < 0 && errno == EEXIST && is_regular_file(temporary)) {
        // Left by a crashed run that had the same process id.
        remove_file(temporary);
        fd = create_exclusive(temporary);
    }
    if (fd < 0) {
        report_write_failure(failed + "creating " + temporary + ": " + error_text(errno) + kept);
        return false;
    }
    const auto give_up = [&](const std::string& step) {
        const std::string message = failed + step + ": " + error_text(errno) + kept;
        remove_file(temporary);
        report_write_failure(message);
        return false;
    };
    if (!write_all(fd, text)) {
        const int error = errno;
        close_file(fd);
        errno = error;
        return give_up("writing " + temporary);
    }
    if (sync_file(fd) != 0) {
        const int error = errno;
        close_file(fd);
        errno = error;
        return give_up("syncing " + temporary);
    }
    if (close_file(fd) != 0) return give_up("closing " + temporary);

    const std::string backup = path + ".bak";
    bool backed_up = false;
    if (rename_path(path, backup) == 0)
        backed_up = true;
    else if (errno != ENOENT)
        return give_up("renaming " + path + " to " + backup);

    if (rename_path(temporary, path) != 0) {
        const int error = errno;
        if (backed_up) rename_path(backup, path);
        errno = error;
        return give_up("renaming " + temporary + " to " + path);
    }
    if (sync_folder_with(folder_, calls_.fsync ? calls_.fsync : sync_fd) != 0) {
        report_write_failure("could not save settings to " + path +
                             " (syncing its folder: " + error_text(errno) + "); will try again");
        return false;
    }
    return true;
}

bool SettingsStore::write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t size = bytes.size() - done;
        const std::ptrdiff_t n = calls_.write ? calls_.write(fd, bytes.data() + done, size)
                                              : write_file(fd, bytes.data() + done, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {  // no progress: treat as a full disk rather than spin
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int SettingsStore::sync_file(int fd) {
    return calls_.fsync ? calls_.fsync(fd) : sync_fd(fd);
}

int SettingsStore::rename_path(const std::string& from, const std::string& to) {
    return calls_.rename ? calls_.rename(from.c_str(), to.c_str())
                         : real_rename(from.c_str(), to.c_str());
}

void SettingsStore::report(const std::string& message) {
    if (report_)
        report_(message);
    else
        std::fprintf(stderr, "zorubaton: %s\n", message.c_str());
}

void SettingsStore::report_write_failure(const std::string& message) {
    if (write_failure_reported_) return;
    write_failure_reported_ = true;
    report(message);
}

}  // namespace zor
