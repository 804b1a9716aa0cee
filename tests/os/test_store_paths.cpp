// The settings in folders whose names are not ASCII, as a Japanese user's folder is: saved,
// kept with a backup, read back, and the leftovers of a dead run cleared, all under that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/file_read.h"
#include "platform/os/file_system.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

bool exists(const std::string& path) {
    return fs::exists(utf8_path(path));
}

TEST(StorePaths, AJapaneseFolderNameHoldsTheSettingsTheirBackupAndNothingElse) {
    testing::ScratchFolder scratch;
    const std::string folder = join_path(join_path(scratch.path(), "山田"), "ゾルバトン");
    std::vector<std::string> messages;
    const auto told = [&](const std::string& m) { messages.push_back(m); };
    {
        SettingsStore store(folder, told);
        store.put("ZOR", "1", "名前", "一");
        ASSERT_TRUE(store.flush());
        store.put("ZOR", "1", "名前", "二");
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(exists(join_path(folder, "ZOR.ini")));
    EXPECT_TRUE(exists(join_path(folder, "ZOR.ini.bak")));
    EXPECT_EQ(SettingsStore(folder, told).get("ZOR", "1", "名前", "?"), "二");
    std::string backup, why;
    ASSERT_EQ(read_regular_file(join_path(folder, "ZOR.ini.bak"), 1 << 20, backup, why),
              FileRead::ok)
        << why;
    EXPECT_NE(backup.find("名前=一"), std::string::npos) << backup;

    // What a killed run left, under a process id no process has.
    const std::string leftover = join_path(folder, "ZOR.ini.tmp-999999999");
    std::ofstream(utf8_path(leftover), std::ios::binary) << "half";
    ASSERT_TRUE(exists(leftover));
    remove_save_leftovers(folder, "ZOR.ini");
    EXPECT_FALSE(exists(leftover));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace zor
