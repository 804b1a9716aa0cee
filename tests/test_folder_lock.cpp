// The lock between copies saving into one folder: a holder that never lets go keeps another
// waiting no longer than its limit, and a save that cannot have the lock changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/folder_lock.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "tests/support/game_process.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/within.h"

namespace zor {
namespace {

using std::chrono::milliseconds;

// Plain substring search, so a check can pin the telling part of a message and leave the rest of
// its wording free.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FolderLock, AHeldLockIsRefusedAfterTheLimitAndTakenOnceLetGo) {
    testing::ScratchFolder dir;
    {
        // The block bounds the holder's life: its end lets the lock go, and the last part of the
        // test depends on that.
        const FolderLock holder(dir.path(), milliseconds(0));
        ASSERT_TRUE(holder.held()) << holder.problem();
        EXPECT_TRUE(std::filesystem::is_regular_file(utf8_path(dir.file(kFolderLockFile))));
        // Both the limit that does not wait at all and one that waits a little must end in a
        // refusal, even though the holder lives in the same process.
        for (const int limit : {0, 30}) {
            const FolderLock other(dir.path(), milliseconds(limit));
            EXPECT_FALSE(other.held()) << limit;
            EXPECT_TRUE(has(other.problem(), "another copy")) << other.problem();
            EXPECT_TRUE(has(other.problem(), dir.file(kFolderLockFile))) << other.problem();
        }
    }
    const FolderLock after(dir.path(), milliseconds(0));
    EXPECT_TRUE(after.held()) << after.problem();
    EXPECT_EQ(after.problem(), "");
}

TEST(FolderLock, LinuxALinkInPlaceOfTheLockFileIsNeverFollowed) {
    ZOR_LINUX_ONLY(
        "a symbolic link there needs an administrator's right to make, and the lock "
        "file is opened as any file");
    testing::ScratchFolder dir;
    // Nothing is ever made at this path, so the link dangles. Opening the lock file through it
    // would create the file here.
    const std::string target = dir.file("elsewhere");
    std::filesystem::create_symlink(target, dir.file(kFolderLockFile));
    const FolderLock lock(dir.path(), milliseconds(0));
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(has(lock.problem(), "lock file")) << lock.problem();
    // symlink_status does not follow links, so anything at all left at the target would be seen.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
}

TEST(FolderLock, ASaveThatCannotHaveTheLockChangesNothingAndTellsItOnce) {
    testing::ScratchFolder dir;
    std::vector<std::string> lines;
    // The callback keeps a reference to lines, so lines is declared first and outlives the store.
    SettingsStore store(dir.path(), [&](const std::string& line) { lines.push_back(line); });
    int updates = 0;
    // Merges with what is on disk at the time of the save: "theirs" there becomes "theirs+mine",
    // and a missing section or key counts as empty text and gives "+mine".
    const auto update = [&](const IniSections&, const IniSections& on_disk) {
        ++updates;
        const auto section = on_disk.find("1");
        const std::string other =
            section == on_disk.end() || !section->second.count("k") ? "" : section->second.at("k");
        store.put("ZOR", "1", "k", other + "+mine");
    };
    {
        const FolderLock stopped_copy(dir.path(), milliseconds(0));
        ASSERT_TRUE(stopped_copy.held());
        // Refused twice, so that the single line and the single problem below show the second
        // refusal was silent.
        EXPECT_FALSE(store.save_now("ZOR", update));
        EXPECT_FALSE(store.save_now("ZOR", update));
        EXPECT_EQ(updates, 0) << "merged without the lock";
        ASSERT_EQ(lines.size(), 1u) << "told once";
        EXPECT_TRUE(has(lines[0], "did not save settings to " + dir.file("ZOR.ini"))) << lines[0];
        const std::vector<StoreProblem> problems = store.take_problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, StoreProblem::Kind::lock_busy);
        EXPECT_FALSE(std::filesystem::exists(utf8_path(dir.file("ZOR.ini"))));
    }
    {
        // Written after the first store was made, so that store can only come to "theirs+mine" by
        // reading the file again during its own save.
        SettingsStore other(dir.path());
        other.put("ZOR", "1", "k", "theirs");
        ASSERT_TRUE(other.flush());
    }
    EXPECT_TRUE(store.save_now("ZOR", update));
    EXPECT_EQ(updates, 1);
    // A new store reads the value from the file, not from the memory of the store that saved it.
    EXPECT_EQ(SettingsStore(dir.path()).get("ZOR", "1", "k", "?"), "theirs+mine");
}

// The window's memory is saved before the first frame when the command line changes the scale:
// a held lock must neither keep the window from coming nor lose that save.
TEST(FolderLock, LinuxAStartThatSavesBeforeItsFirstFrameNeitherWaitsForTheLockNorLosesTheSave) {
    ZOR_LINUX_ONLY(
        "the game's settings folder there is the user's roaming folder, which a test "
        "cannot point elsewhere; the held lock is shown by TwoCopies");
    testing::ScratchFolder dir;
    const std::string folder = dir.file("zorubaton");
    // The folder is made here because the lock must be held in it before the game starts.
    std::filesystem::create_directories(folder);
    const FolderLock stopped_copy(folder, milliseconds(0));
    ASSERT_TRUE(stopped_copy.held());
    testing::ChildOptions options;
    options.error_file = dir.file("err.txt");
    // With these drivers SDL needs neither a display nor a sound device.
    options.environment = {{"SDL_VIDEODRIVER", "offscreen"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", dir.path()}};
    testing::GameProcess game({"--scale", "2", "--quit-after-frames", "1"}, options);
    ASSERT_TRUE(game.started());
    // Bounded, so that a start stuck on the lock fails here instead of hanging the suite.
    const int status = game.finish(milliseconds(20000));
    EXPECT_EQ(status, 0) << "no first frame within 20 s while the lock was held";
    // The lock is still held at this point, so the scale reached the file in spite of it. The "?"
    // would show a missing key.
    EXPECT_EQ(SettingsStore(folder).get("window", "window", "scale", "?"), "2");
}

}  // namespace
}  // namespace zor
