#include "platform/os/settings_store.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/formats/port_messages.h"
#include "platform/formats/printable_text.h"
#include "platform/os/file_read.h"
#include "platform/os/file_system.h"
#include "platform/os/folder_lock.h"
#include "platform/os/paths.h"

namespace zor {
namespace {

// A hand-written settings file is tiny; anything bigger is not ours.
constexpr std::size_t kMaxFileSize = 1u << 20;
// A file read in must leave this much room, so that saving the game's own values back never
// runs into the limit.
constexpr std::size_t kRoomToGrow = 64u << 10;
// A save reads, merges and writes under the lock in a few milliseconds; waiting longer than this
// would keep the window from answering within a tenth of a second.
constexpr std::chrono::milliseconds kMergeWait{60};

}  // namespace

SettingsStore::SettingsStore(std::string folder, Reporter report)
    : folder_(std::move(folder)), report_(std::move(report)) {}

std::string SettingsStore::get(const std::string& application, const std::string& section,
                               const std::string& key, const std::string& fallback) {
    const AppData& data = app(application);
    const auto s = data.sections.find(section);
    if (s == data.sections.end()) return fallback;
    const auto k = s->second.find(key);
    // A key stored with an empty value is found and returned as such; the fallback is for absent
    // keys only.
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
    // Sections without keys do not count, so an application with nothing but empty sections is
    // empty.
    for (const auto& entry : app(application).sections)
        if (!entry.second.empty()) return false;
    return true;
}

namespace {
std::function<void()>& saved_hook() {
    // One hook for the whole process, shared by every store; setting another replaces it, and an
    // empty one turns it off.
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
        if (data.rewritten && !data.dirty) data.dirty = !path_exists(path_of(application));
        data.rewritten = false;
        if (!data.dirty) continue;
        if (folder_.empty()) {
            ok = false;  // told once, when the values were first asked for
            continue;
        }
        std::string why;
        if (!make_folders(folder_, why)) {
            report_write_failure(path_of(application), printable(why));
            ok = false;
            continue;
        }
        // Nothing is merged here, and a save replaces the file whole, so a busy lock is no
        // reason to wait: this must never hold up the first frame.
        const FolderLock lock(folder_, std::chrono::milliseconds(0));
        if (!save(application, data))
            ok = false;  // stays dirty, so the next flush tries again
        else if (saved_hook())
            saved_hook()();
    }
    return ok;
}

bool SettingsStore::save_now(const std::string& application, const Update& update) {
    AppData& data = app(application);
    if (folder_.empty()) return false;
    const std::string path = path_of(application);
    std::string why;
    if (!make_folders(folder_, why)) {
        report_write_failure(path, printable(why));
        return false;
    }
    const FolderLock lock(folder_, kMergeWait);
    if (!lock.held()) {
        // Without the lock the merge could undo another copy's save: the values wait, in
        // memory, for the next save.
        report_lock_busy(path, lock.problem());
        return false;
    }
    lock_busy_reported_ = false;
    IniSections on_disk;
    const Read read = data.locked_by.empty() ? read_file(path, on_disk) : Read::denied;
    if (read == Read::denied && data.locked_by.empty()) {
        data.locked_by = path;
        data.locked_at_start = false;
    }
    // Another copy leaves a whole file, even after an erase: a missing, damaged or unreadable
    // one tells nothing of what it did.
    if (read != Read::ok) on_disk = data.seen;
    update(data.seen, on_disk);
    data.dirty = true;
    const bool saved = save(application, data);
    if (saved && saved_hook()) saved_hook()();
    return saved;
}

std::vector<StoreProblem> SettingsStore::take_problems() {
    std::vector<StoreProblem> out;
    // Swapping empties the list, so a problem is handed out once.
    out.swap(problems_);
    return out;
}

SettingsStore::AppData& SettingsStore::app(const std::string& application) {
    AppData& data = apps_[application];
    // Marked as loaded whatever the outcome, so a missing or unreadable file is tried once and not
    // at every get.
    if (!data.loaded) {
        load(application, data);
        data.loaded = true;
    }
    return data;
}

std::string SettingsStore::path_of(const std::string& application) const {
    return join_path(folder_, ini_file_name_for(application));
}

void SettingsStore::load(const std::string& application, AppData& data) {
    if (folder_.empty()) {
        if (no_folder_reported_) return;
        no_folder_reported_ = true;
        report(message(Message::no_settings_folder));
        problems_.push_back({StoreProblem::Kind::no_folder, "", "", ""});
        return;
    }
    const std::string file = ini_file_name_for(application);
    remove_save_leftovers(folder_, file);
    const std::string path = join_path(folder_, file);
    // A main file deleted by hand leaves only the backup. A damage is told once it is known
    // whether the previous save stood in.
    std::string damage, backup_damage;
    for (const std::string& candidate : {path, path + ".bak"}) {
        IniSections sections;
        const Read outcome =
            read_file(candidate, sections, candidate == path ? &damage : &backup_damage);
        if (outcome == Read::ok) {
            data.sections = std::move(sections);
            // Read from the backup, `seen` stays empty: with the file itself gone, no row can
            // count as erased by another copy.
            if (candidate == path) data.seen = data.sections;
            if (!damage.empty()) {
                problems_.back().used = candidate;  // the damage was the last problem met
                damage += message(Message::settings_previous_save_read, {printable(candidate)});
                report(damage);
            }
            return;
        }
        if (outcome == Read::denied) {
            data.locked_by = candidate;
            break;
        }
    }
    for (const std::string& line : {damage, backup_damage})
        if (!line.empty()) report(line);
}

SettingsStore::Read SettingsStore::read_file(const std::string& path, IniSections& sections,
                                             std::string* damage_line) {
    std::string bytes, why;
    const FileRead outcome = read_regular_file(path, kMaxFileSize, bytes, why);
    if (outcome == FileRead::missing) return Read::missing;
    const std::string shown = printable(path);
    if (outcome == FileRead::denied) {
        // Not damaged, only not ours to read: nothing may replace it.
        report(message(Message::settings_unreadable, {shown, why}));
        problems_.push_back({StoreProblem::Kind::unreadable, path, "", ""});
        return Read::denied;
    }
    if (outcome == FileRead::ok && ini_parse(bytes, sections, why)) {
        if (ini_serialize(sections).size() <= kMaxFileSize - kRoomToGrow) return Read::ok;
        why = message(Message::settings_too_large, {size_text(kMaxFileSize - kRoomToGrow)});
    }
    sections.clear();
    std::string moved_to, move_error;
    const std::string line =
        move_aside(path, moved_to, move_error)
            ? message(Message::settings_damaged_moved, {shown, why, printable(moved_to)})
            : message(Message::settings_damaged_not_moved, {shown, why, move_error});
    if (damage_line)
        *damage_line = line;
    else
        report(line);
    problems_.push_back({StoreProblem::Kind::damaged, path, moved_to, ""});
    return Read::damaged;
}

bool SettingsStore::save(const std::string& application, AppData& data) {
    const std::string path = path_of(application);
    if (!data.locked_by.empty()) {
        report_write_failure(
            path, message(data.locked_at_start ? Message::settings_lock_file_unread_at_start
                                               : Message::settings_lock_file_unread,
                          {printable(data.locked_by)}));
        return false;
    }
    const std::string text = ini_serialize(data.sections);
    if (text.size() > kMaxFileSize) {
        // It would be refused as damaged on the next start.
        report_write_failure(path, message(Message::settings_exceed_limit));
        return false;
    }
    const SaveOutcome outcome = save_atomically(folder_, path, text, calls_);
    if (!outcome.backup_failure.empty() && !backup_failure_reported_) {
        backup_failure_reported_ = true;
        report(message(Message::settings_saved_without_backup,
                       {printable(path), printable(outcome.backup_failure)}));
    }
    if (outcome.saved) data.seen = data.sections;
    if (!outcome.saved || !outcome.failure.empty()) {
        report_write_failure(path, printable(outcome.failure), outcome.saved);
        return false;
    }
    data.dirty = false;
    write_failure_reported_ = false;
    return true;
}

void SettingsStore::report(const std::string& message) {
    if (report_)
        report_(message);
    else
        std::fprintf(stderr, "zorubaton: %s\n", message.c_str());
}

void SettingsStore::report_lock_busy(const std::string& path, const std::string& why) {
    if (lock_busy_reported_) return;
    lock_busy_reported_ = true;
    report(message(Message::settings_not_saved_busy, {printable(path), printable(why)}));
    problems_.push_back({StoreProblem::Kind::lock_busy, path, "", ""});
}

void SettingsStore::report_write_failure(const std::string& path, const std::string& why,
                                         bool file_replaced) {
    if (write_failure_reported_) return;
    write_failure_reported_ = true;
    report(message(
        file_replaced ? Message::settings_not_saved_retry : Message::settings_not_saved_unchanged,
        {printable(path), why}));
    problems_.push_back({StoreProblem::Kind::save_failed, path, "", ""});
}

}  // namespace zor
