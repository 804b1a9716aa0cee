// The lock two copies of the game take turns by: a second holder waits its limit, then says
// who holds it; the lock goes with its holder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/os/folder_lock.h"
#include "platform/os/paths.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

using std::chrono::milliseconds;

TEST(FolderLock, ASecondHolderGivesUpAtItsLimitUntilTheFirstLetsGo) {
    testing::ScratchFolder scratch;
    {
        const FolderLock first(scratch.path(), milliseconds(2000));
        ASSERT_TRUE(first.held()) << first.problem();
        EXPECT_EQ(first.problem(), "");
        const auto started = std::chrono::steady_clock::now();
        const FolderLock second(scratch.path(), milliseconds(50));
        EXPECT_FALSE(second.held());
        EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(50));
        EXPECT_NE(second.problem().find("another copy holds"), std::string::npos)
            << second.problem();
        EXPECT_NE(second.problem().find("50 ms"), std::string::npos) << second.problem();
    }
    const FolderLock after(scratch.path(), milliseconds(50));
    EXPECT_TRUE(after.held()) << after.problem();
}

TEST(FolderLock, AFolderThatIsNotThereIsAProblemNotAWait) {
    testing::ScratchFolder scratch;
    const std::string gone = join_path(scratch.path(), "gone");
    const FolderLock lock(gone, milliseconds(5000));
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.problem().find(gone), std::string::npos) << lock.problem();
    EXPECT_EQ(lock.problem().find("another copy"), std::string::npos) << lock.problem();
}

}  // namespace
}  // namespace zor
