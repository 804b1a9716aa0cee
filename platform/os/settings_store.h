// Per-user text settings: application -> "<application>.ini" in one folder, sections, keys.
// Values are kept in memory and written by flush() or save_now(), atomically, never
// half-written.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/formats/ini_text.h"
#include "platform/os/atomic_save.h"
#include "platform/os/settings_folder.h"

namespace zor {

// What went wrong with the settings files, for the player to be told besides the line on stderr.
struct StoreProblem {
    enum class Kind { no_folder, unreadable, damaged, save_failed, lock_busy };
    Kind kind;
    std::string path;      // the settings file concerned (empty for no_folder)
    std::string moved_to;  // damaged: where it went, empty when it could not be moved
    std::string used;      // damaged: the previous save read in its place, empty for none
};

class SettingsStore {
public:
    using Reporter = std::function<void(const std::string&)>;
    // Gets the values as this store last read or wrote the file (`seen`) and as the file holds
    // them now (`on_disk`), which another program may have changed meanwhile.
    using Update = std::function<void(const IniSections& seen, const IniSections& on_disk)>;

    // Messages go to stderr unless a reporter is given. An empty folder means there is none to
    // be had: nothing is read or saved, and that is said once.
    explicit SettingsStore(std::string folder, Reporter report = {});

    std::string get(const std::string& application, const std::string& section,
                    const std::string& key, const std::string& fallback);
    void put(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value);
    // Nothing stored yet for this application.
    bool is_empty(const std::string& application);
    // Writes every application changed since the last flush; false if any write failed.
    bool flush();
    // Called after each file a flush writes, in every store of the process: where the folder
    // lives in memory and is copied out to lasting storage (the browser's), that copy starts.
    static void after_each_save(std::function<void()> hook);

    // Writes the application now, changed or not. Other copies' saves into the folder wait
    // while `update` looks at the file and puts the values to be written. While another copy
    // holds the folder's lock beyond a short wait, nothing is saved and `update` is not called;
    // that is told once.
    bool save_now(const std::string& application, const Update& update);

    // The problems met since the last call, each once.
    std::vector<StoreProblem> take_problems();

    const std::string& folder() const { return folder_; }

private:
    struct AppData {
        IniSections sections;
        IniSections seen;  // as last read from or written to the file
        bool loaded = false;
        bool dirty = false;
        bool rewritten = false;  // put again with the values it had
        std::string locked_by;   // a file that could not be read: never saved over
        bool locked_at_start = true;
    };
    enum class Read { ok, missing, denied, damaged };

    AppData& app(const std::string& application);
    std::string path_of(const std::string& application) const;
    void load(const std::string& application, AppData& data);
    // A damage is told on stderr unless `damage_line` takes the line.
    Read read_file(const std::string& path, IniSections& sections,
                   std::string* damage_line = nullptr);
    bool save(const std::string& application, AppData& data);
    void report(const std::string& message);
    void report_lock_busy(const std::string& path, const std::string& why);
    // Once until a save succeeds; `file_replaced` when only the folder's sync failed.
    void report_write_failure(const std::string& path, const std::string& why,
                              bool file_replaced = false);

    using FileCalls = SaveCalls;
    friend struct SettingsStoreTestAccess;

    std::string folder_;
    Reporter report_;
    std::map<std::string, AppData> apps_;
    std::vector<StoreProblem> problems_;
    bool no_folder_reported_ = false;
    bool write_failure_reported_ = false;
    bool backup_failure_reported_ = false;
    bool lock_busy_reported_ = false;
    FileCalls calls_;
};

}  // namespace zor
