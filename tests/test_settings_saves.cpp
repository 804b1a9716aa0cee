// Saves of the settings file under kills, an unwritable backup and file systems without links:
// the file is there, whole, old or new, at every instant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/file_calls.h"
#include "platform/os/folder_lock.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "tests/support/child_task.h"
#include "tests/support/file_identity.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace zor {

// Stands outside the unnamed namespace, so that it is zor::SettingsStoreTestAccess and another
// file can name it. calls() hands out a reference: a test may replace the whole set or one entry,
// and must do so before the flush that is to use it.
struct SettingsStoreTestAccess {
    static SaveCalls& calls(SettingsStore& store) { return store.calls_; }
};

namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

std::string read_bytes(const std::string& path) {
    return ::zor::testing::file_text(path);
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    // The lock file is the lock's own, made by the first save.
    for (const auto& entry : fs::directory_iterator(utf8_path(folder)))
        if (entry.path().filename() != kFolderLockFile)
            names.insert(path_text(entry.path().filename()));
    return names;
}

constexpr int kKeys = 15;

// Generation `n` in every key, padded so that a save takes long enough to be caught midway.
void put_generation(SettingsStore& store, long n) {
    // Generation 27 writes "27:" and 600 times 'b', as 27 % 26 is 1. The fill follows from the
    // number, so a reader can check each value by itself. Fifteen such values make a file of about
    // 9 KB.
    for (int k = 0; k < kKeys; ++k)
        store.put("ZOR", "1", "k" + std::to_string(k),
                  std::to_string(n) + ":" + std::string(600, static_cast<char>('a' + n % 26)));
}

// The generation a file holds in all its keys; -1 when it is not one whole generation.
long generation_in(const std::string& folder, std::vector<std::string>& messages) {
    // A new store is opened on each call, so the values come from the disk and not from the memory
    // of the store that saved them. Opening it also clears leftovers of dead processes, which the
    // kill test relies on.
    SettingsStore store(folder, [&](const std::string& m) { messages.push_back(m); });
    long found = -1;
    for (int k = 0; k < kKeys; ++k) {
        const std::string value = store.get("ZOR", "1", "k" + std::to_string(k), "");
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos) return -1;
        const long n = std::stol(value.substr(0, colon));
        // Catches a value cut short or mixed with another: "3:" must be followed by exactly 600
        // times 'd'.
        if (value.substr(colon + 1) != std::string(600, static_cast<char>('a' + n % 26))) return -1;
        // The first key has nothing to be compared with; each later one must carry the same
        // number, so a file with keys from two generations is refused.
        if (k > 0 && n != found) return -1;
        found = n;
    }
    return found;
}

std::vector<std::string> leftovers_in(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : names_in(folder))
        if (name.find(".tmp-") != std::string::npos) found.push_back(name);
    return found;
}

// Saves generation after generation in the folder it is given, once it has said it is ready.
ZOR_CHILD_TASK(SavesUntilKilled) {
    const std::string& folder = arguments.at(0);
    SettingsStore store(folder, [](const std::string&) {});
    std::vector<std::string> ignored;
    long n = generation_in(folder, ignored);
    // The instant is counted from here: starting a process is no part of a save.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int i = 0; i < 100000; ++i) {
        put_generation(store, ++n);
        store.flush();
    }
    return 0;
}

// A child saves generation after generation until it is killed at a random instant; the
// parent watches the file all the while. Bounded in kills and in time.
TEST(SettingsSaves, KilledAtAnyInstantTheFileIsWholeAndOldOrNew) {
    ScratchFolder dir;
    const std::string file = dir.file("ZOR.ini");
    // The kill instants span a few saves, however long a save takes on this build and machine
    // (a sanitized build under load takes many times longer than a plain one).
    int save_us = 0;
    {
        SettingsStore first(dir.path());
        put_generation(first, 0);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(first.flush());
        save_us = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::steady_clock::now() - started)
                                       .count());
    }
    const int latest_kill_us = std::max(4000, 4 * save_us);
    std::mt19937 random(20261220);
    // A process start takes longer under Wine than a fork does here; the bound is on the time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long last = 0;
    int kills = 0, looks = 0, missing = 0;
    while (kills < 300 && std::chrono::steady_clock::now() < deadline) {
        const auto child = testing::start_child_task("SavesUntilKilled", {dir.path()});
        ASSERT_TRUE(child->started());
        ASSERT_TRUE(child->answers_within(std::chrono::seconds(30))) << "the child did not start";
        // Looks at the file while the child saves, until the chosen instant.
        const auto kill_at = std::chrono::steady_clock::now() +
                             std::chrono::microseconds(
                                 std::uniform_int_distribution<int>(0, latest_kill_us)(random));
        const fs::path watched = utf8_path(file);
        while (std::chrono::steady_clock::now() < kill_at) {
            std::error_code ec;
            ++looks;
            if (!fs::exists(watched, ec)) ++missing;
        }
        child->kill();
        ASSERT_TRUE(child->killed()) << "the child ended by itself";
        ++kills;

        std::vector<std::string> messages;
        const long now = generation_in(dir.path(), messages);
        ASSERT_GE(now, last) << "after kill " << kills << ": not one whole generation, or older";
        ASSERT_TRUE(messages.empty()) << messages.front();
        ASSERT_TRUE(leftovers_in(dir.path()).empty()) << "a start leaves no temporaries behind";
        last = now;
    }
    EXPECT_GE(kills, 50);
    EXPECT_GT(last, 0) << "no save ever completed";
    EXPECT_EQ(missing, 0) << "of " << looks << " looks";
}

TEST(SettingsSaves, LeftoversOfKilledSavesGoAtStartWithoutASave) {
    ScratchFolder dir;
    const std::string dead = std::to_string(testing::dead_process_id());
    const auto alive_child = testing::live_child();
    ASSERT_TRUE(alive_child->started());
    const std::string alive = std::to_string(alive_child->id());
    for (const std::string& name : {"ZOR.ini.tmp-" + dead, "ZOR.ini.tmp-" + dead + ".bak",
                                    "ZOR.ini.tmp-" + alive, "ZOR.ini.tmp-" + alive + ".bak",
                                    "ZOR.ini.tmp-" + dead + ".bakx", "Other.ini.tmp-" + dead})
        std::ofstream(dir.file(name)) << "left behind";
    std::ofstream(dir.file("ZOR.ini")) << "[1]\nk=v\n";
    SettingsStore store(dir.path());
    EXPECT_EQ(store.get("ZOR", "1", "k", "?"), "v");
    EXPECT_EQ(
        names_in(dir.path()),
        (std::set<std::string>{"ZOR.ini", "ZOR.ini.tmp-" + alive, "ZOR.ini.tmp-" + alive + ".bak",
                               "ZOR.ini.tmp-" + dead + ".bakx", "Other.ini.tmp-" + dead}));
}

// EPERM is what link reports on a file system that has no hard links.
int link_refused(const char*, const char*) {
    errno = EPERM;
    return -1;
}

int g_renames = 0;
int second_rename_fails(const char* from, const char* to) {
    if (++g_renames == 2) {
        errno = EIO;
        return -1;
    }
    return replace_file(from, to);
}

// The previous file is kept as .bak however it can be, and the save goes on when it cannot.
TEST(SettingsSaves, BackupByLinkByCopyOrNotAtAll) {
    const struct {
        const char* name;
        SaveCalls calls;
        bool bak_is_folder;
        bool backup_kept;
        const char* message;  // part of the one line said, if any
    } cases[] = {
        {"hard link", {}, false, true, nullptr},
        {"links refused: a copy", {.link = link_refused}, false, true, nullptr},
        {"a folder where .bak goes", {}, true, false, "ZOR.ini.bak"},
        {"moving the backup in fails",
         {.rename = second_rename_fails},
         false,
         false,
         "Input/output error"},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        {
            SettingsStore old(dir.path());
            old.put("ZOR", "1", "k", "old");
            ASSERT_TRUE(old.flush());
        }
        const std::string old_bytes = read_bytes(dir.file("ZOR.ini"));
        const std::uint64_t old_file = testing::file_identity(dir.file("ZOR.ini"));
        ASSERT_NE(old_file, 0u);
        if (c.bak_is_folder) fs::create_directories(utf8_path(dir.file("ZOR.ini.bak/inside")));
        std::vector<std::string> messages;
        SettingsStore store(dir.path(), [&](const std::string& m) { messages.push_back(m); });
        SettingsStoreTestAccess::calls(store) = c.calls;
        g_renames = 0;
        for (const char* value : {"new", "newer"}) {
            store.put("ZOR", "1", "k", value);
            EXPECT_TRUE(store.flush()) << c.name;
            EXPECT_EQ(SettingsStore(dir.path()).get("ZOR", "1", "k", "?"), value) << c.name;
            if (std::string(value) == "new" && c.backup_kept) {
                EXPECT_EQ(read_bytes(dir.file("ZOR.ini.bak")), old_bytes) << c.name;
                const std::uint64_t bak = testing::file_identity(dir.file("ZOR.ini.bak"));
                ASSERT_NE(bak, 0u);
                EXPECT_EQ(bak == old_file, c.calls.link == nullptr) << c.name;
            }
        }
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u) << c.name << ": said once, not at every save";
            EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("saved settings to"), std::string::npos) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty()) << c.name << ": " << messages.front();
        }
        EXPECT_TRUE(store.take_problems().empty()) << c.name << ": the save itself went well";
        EXPECT_TRUE(leftovers_in(dir.path()).empty()) << c.name;
        if (c.bak_is_folder) {
            EXPECT_TRUE(fs::exists(utf8_path(dir.file("ZOR.ini.bak/inside"))));
        }
    }
}

int rename_over_main_fails(const char* from, const char* to) {
    if (path_text(utf8_path(to).filename()) == "ZOR.ini") {
        errno = EIO;
        return -1;
    }
    return replace_file(from, to);
}

TEST(SettingsSaves, AFailedSaveLeavesTheFileAndItsBackupAsTheyWere) {
    ScratchFolder dir;
    {
        // Two saves are needed to have both files: "second" in the main one, "first" in the
        // backup. Their bytes must differ, or a swap of the two would go unnoticed below.
        SettingsStore s(dir.path());
        s.put("ZOR", "1", "k", "first");
        ASSERT_TRUE(s.flush());
        s.put("ZOR", "1", "k", "second");
        ASSERT_TRUE(s.flush());
    }
    const std::string main_bytes = read_bytes(dir.file("ZOR.ini"));
    const std::string bak_bytes = read_bytes(dir.file("ZOR.ini.bak"));
    ASSERT_NE(main_bytes, bak_bytes);
    SettingsStore store(dir.path(), [](const std::string&) {});
    SettingsStoreTestAccess::calls(store).rename = rename_over_main_fails;
    store.put("ZOR", "1", "k", "third");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(read_bytes(dir.file("ZOR.ini")), main_bytes);
    EXPECT_EQ(read_bytes(dir.file("ZOR.ini.bak")), bak_bytes);
    // No new store has been opened since the failed flush, so the temporaries must have been
    // removed by that flush itself and not by the clearing at a start.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"ZOR.ini", "ZOR.ini.bak"}));
}

}  // namespace
}  // namespace zor
