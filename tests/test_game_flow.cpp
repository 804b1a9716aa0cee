// The shipped program through its headless driver: start-up to a saved store, and the next
// run starting from what was saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/settings_store.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

struct GameRun {
    int status;
    std::string out, err;
};

// Runs the program once on a script and collects what it printed. The store folder is the same for
// every call with one scratch folder, so a second run finds what the first one saved.
GameRun run_game(const testing::ScratchFolder& dir, const std::string& script) {
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the program reads it.
    std::ofstream(dir.file("script.txt")) << script;
    const std::string command = testing::game_program() + " --headless --store " +
                                dir.file("store") + " " + dir.file("script.txt") + " > " +
                                dir.file("out.txt") + " 2> " + dir.file("err.txt");
    GameRun r;
    r.status = testing::run_command(command);
    // A file that cannot be opened gives empty text.
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = read(dir.file("out.txt"));
    r.err = read(dir.file("err.txt"));
    return r;
}

TEST(GameFlow, FromTheTitleToASavedStoreAndBack) {
    testing::ScratchFolder dir;
    const GameRun first = run_game(dir,
                                   "key Return\n"        // ＧＡＭＥ　ＳＴＡＲＴ
                                   "click Com(2)\n"      // オプション
                                   "click opt1(0)\n"     // 少なく
                                   "click OPT4\n"        // WAVE off
                                   "key Return\n"        // ＯＫ has the focus
                                   "click Command2\n");  // 終了
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "{\"ended\":true,\"t\":0}\n");
    EXPECT_EQ(first.err, "");

    // Opened after the program has ended, so it reads what was really left on disk.
    SettingsStore saved(dir.file("store"));
    // OPT4 has set opti1 to 0 and opt1(0) has set opti2 to 200. The others are the values of a
    // first start.
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"opti0", "1"}, {"opti1", "0"}, {"opti2", "200"},
                    {"opti3", "0"}, {"opti4", "0"}, {"HI0", "0"},
                    {"HI4", "0"},   {"HIc0", ""},   {"HIc4", ""}};
    // The default text tells a missing key from one stored empty, such as HIc0.
    for (const auto& e : expected)
        EXPECT_EQ(saved.get("ZOR", "1", e.key, "(missing)"), e.text) << e.key;

    const GameRun second = run_game(dir, "click Command2\nclick Com(2)\ndump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    // The second run has changed nothing itself, so the 0 and the 200 come from the first run's
    // file.
    EXPECT_NE(second.out.find("\"Opti\":[1,0,200,0,0,0]"), std::string::npos) << second.out;
    // The quota of 200 also selects its option on the screen, shown by the Value of 1.
    EXPECT_NE(second.out.find("\"opt1(0)\":{\"Left\":480,\"Top\":1080,\"Width\":1380,"
                              "\"Height\":225,\"Visible\":true,\"Caption\":\"少なく\","
                              "\"FontSize\":9,\"ForeColor\":0,\"Value\":1}"),
              std::string::npos)
        << second.out;
}

TEST(GameFlow, ClosingTheTitleEndsWithoutWritingAnything) {
    testing::ScratchFolder dir;
    const GameRun r = run_game(dir, "close\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"ended\":true,\"t\":0}\n");
    // Closing at the title means the hub, which does the saving, was never opened. The stream is
    // not good when the file, or its folder, is absent.
    EXPECT_FALSE(std::ifstream(dir.file("store") + "/ZOR.ini").good());
}

}  // namespace
}  // namespace zor
