// Per-user text settings: application -> "<application>.ini" in one folder, sections, keys.
// Values are kept in memory and written by flush(), atomically, never half-written.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace zor {

// $XDG_CONFIG_HOME/zorubaton when that is set and absolute, else ~/.config/zorubaton
// (home from $HOME, else the password database), else ./zorubaton-settings.
std::string default_store_folder();

class SettingsStore {
public:
    using Reporter = std::function<void(const std::string&)>;

    // Messages go to stderr unless a reporter is given.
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

    const std::string& folder() const { return folder_; }

private:
    struct AppData {
        std::map<std::string, std::map<std::string, std::string>> sections;
        bool loaded = false;
        bool dirty = false;
        bool rewritten = false;  // put again with the values it had
        std::string locked_by;   // a file that could not be read: never saved over
    };
    AppData& app(const std::string& application);
    void load(const std::string& application, AppData& data);
    bool save(const std::string& application, const AppData& data);
    void report(const std::string& message);
    void report_write_failure(const std::string& message);

    // Raw calls used while saving; null means the real one. Tests swap them in to play a full
    // disk or a failing rename, which cannot be staged with permissions when running as root.
    struct FileCalls {
        std::ptrdiff_t (*write)(int fd, const char* data, std::size_t size) = nullptr;
        int (*fsync)(int fd) = nullptr;
        int (*rename)(const char* from, const char* to) = nullptr;
    };
    friend struct SettingsStoreTestAccess;
    bool write_all(int fd, const std::string& bytes);
    int sync_file(int fd);
    int rename_path(const std::string& from, const std::string& to);

    std::string folder_;
    Reporter report_;
    std::map<std::string, AppData> apps_;
    bool write_failure_reported_ = false;
    FileCalls calls_;
};

}  // namespace zor
