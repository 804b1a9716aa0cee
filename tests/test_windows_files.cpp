// What only Windows does to the settings: another program (a virus scanner, an indexer) may
// hold the file so that it cannot be replaced, and the settings folder is the roaming
// application data.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/atomic_save.h"
#include "platform/os/file_read.h"
#include "platform/os/message_sink.h"
#include "platform/os/paths.h"
#include "platform/os/settings_folder.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"

#ifdef _WIN32
#include <windows.h>

#include <cwchar>

#include "platform/os/file_calls.h"
#include "platform/os/windows/system_text.h"
#endif

namespace zor {
namespace {

[[maybe_unused]] std::string contents(const std::string& path) {
    std::string bytes, why;
    return read_regular_file(path, 1 << 20, bytes, why) == FileRead::ok ? bytes : "(" + why + ")";
}

TEST(WindowsFiles, WindowsAFileHeldByAnotherProgramKeepsItsBytesUntilLetGo) {
    ZOR_WINDOWS_ONLY("no other program can keep a file from being replaced elsewhere");
#ifdef _WIN32
    testing::ScratchFolder scratch;
    const std::string path = join_path(scratch.path(), "ZOR.ini");
    ASSERT_TRUE(save_atomically(scratch.path(), path, "old\n").saved);
    // Opened as a scanner does that shares reading only: the name cannot be replaced.
    const HANDLE held = CreateFileW(wide_text(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const SaveOutcome failed = save_atomically(scratch.path(), path, "new\n");
    CloseHandle(held);
    EXPECT_FALSE(failed.saved);
    EXPECT_NE(failed.failure.find("renaming"), std::string::npos) << failed.failure;
    EXPECT_EQ(contents(path), "old\n");
    // The new bytes are gone; the backup's second name for the held file cannot go while it
    // is held, and the next save clears it.
    std::vector<std::string> names;
    ASSERT_TRUE(folder_entries(scratch.path(), names));
    for (const std::string& name : names)
        EXPECT_TRUE(name == "ZOR.ini" || name.ends_with(".bak")) << name;

    const SaveOutcome saved = save_atomically(scratch.path(), path, "new\n");
    EXPECT_TRUE(saved.saved) << saved.failure;
    EXPECT_EQ(contents(path), "new\n");
    EXPECT_EQ(contents(path + ".bak"), "old\n");
    names.clear();
    ASSERT_TRUE(folder_entries(scratch.path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ZOR.ini", "ZOR.ini.bak"}));
#endif
}

TEST(WindowsFiles, WindowsSettingsLiveInTheRoamingApplicationData) {
    ZOR_WINDOWS_ONLY("the settings folder of Windows");
#ifdef _WIN32
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_EQ(default_store_folder(), utf8_text(appdata) + "\\zorubaton");
#endif
}

TEST(WindowsFiles, WindowsTheProgramsFolderIsTheOneItRunsFrom) {
    ZOR_WINDOWS_ONLY("the media and fonts lie beside the program there");
#ifdef _WIN32
    const std::string folder = executable_folder();
    EXPECT_TRUE(file_exists(join_path(folder, "zor_tests.exe"))) << folder;
    EXPECT_TRUE(file_exists(join_path(data_folder("music1.mid"), "music1.mid")));
    EXPECT_TRUE(file_exists(join_path(join_path(folder, "fonts"), "ipag.ttf")));
#endif
}

// A program started from its shortcut has no standard error: its lines go to a log file in the
// settings folder, each whole line as it ends; one with somewhere to write keeps writing there.
TEST(WindowsFiles, WindowsWithoutStandardErrorTheMessagesGoToTheLog) {
    ZOR_WINDOWS_ONLY("a program started without a console exists there alone");
#ifdef _WIN32
    testing::ScratchFolder scratch;
    const std::string log = join_path(scratch.path(), "zorubaton.log");
    std::streambuf* const before = std::cerr.rdbuf();
    route_messages(scratch.path());
    EXPECT_EQ(std::cerr.rdbuf(), before) << "standard error is there, yet was taken away";
    EXPECT_FALSE(file_exists(log));

    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    route_messages(scratch.path());
    std::cerr << "zorubaton: one\n"
              << "zorubaton: two"
              << " halves\n"
              << "unfinished";
    std::cerr.rdbuf(before);
    SetStdHandle(STD_ERROR_HANDLE, error);
    EXPECT_EQ(contents(log), "zorubaton: one\nzorubaton: two halves\n");
#endif
}

}  // namespace
}  // namespace zor
