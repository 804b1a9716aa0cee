// What goes wrong with the settings file is told in a message box on the hub, once, with the
// file's path, besides the line on stderr; the game binary driven through its scripts.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "screens/store_problems.h"
#include "tests/support/file_text.h"
#include "tests/support/game_copy.h"
#include "tests/support/game_process.h"
#include "tests/support/one_system.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status;
    std::vector<std::string> dumps;
    std::string err;
};

std::string read(const std::string& path) {
    return ::zor::testing::file_text(path);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A text as the dump's JSON writes it: a Windows path's backslashes doubled.
std::string as_in_dump(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// The box texts of one dump, as the driver lists them.
std::string messages_of(const std::string& dump) {
    const std::size_t at = dump.find("\"messages\":[");
    if (at == std::string::npos) return "(no messages field)";
    return dump.substr(at + 12, dump.find(']', at) - at - 12);
}

class StoreProblemsShown : public ::testing::Test {
protected:
    std::string store() const { return scratch.file("store"); }
    std::string settings() const { return join_path(store(), "ZOR.ini"); }
    // `as_player` runs the game as a user whom permissions stop, when the tests run as root.
    GameRun run(const std::string& script, bool as_player = false) {
        std::ofstream(utf8_path(scratch.file("script.txt")), std::ios::binary) << script;
        std::vector<std::string> words = {"--headless", "--store", store(),
                                          scratch.file("script.txt")};
        std::string program = testing::game_program();
        if (as_player && running_as_root()) {
            words.insert(words.begin(),
                         {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "setpriv";
        }
        testing::ChildOptions options;
        options.output_file = scratch.file("out.txt");
        options.error_file = scratch.file("err.txt");
        int status = 127;
        {
            testing::ChildProcess game(program, words, options);
            if (game.started()) status = game.finish();
        }
        GameRun r{status, {}, read(scratch.file("err.txt"))};
        std::istringstream lines(read(scratch.file("out.txt")));
        for (std::string l; std::getline(lines, l);) r.dumps.push_back(l);
        return r;
    }
    static bool running_as_root() {
#ifdef _WIN32
        return false;
#else
        return geteuid() == 0;
#endif
    }
    bool can_be_player() const {
        return !running_as_root() || testing::run_command("setpriv --help > /dev/null 2>&1") == 0;
    }

    testing::ScratchFolder scratch;
};

// The title, then the hub with the box answered, then the hub once more.
const std::string kTwoHubOpenings =
    "answer OK\nkey Return\ndump\nclick Com(2)\nclick iii(1)\ndump\n";

// Each problem told in either language, with the files it concerns; several in one text.
TEST(StoreProblemsText, EachProblemIsToldInTheRunsLanguageWithItsFiles) {
    using Kind = StoreProblem::Kind;
    const struct {
        StoreProblem problem;
        const char* japanese;
        const char* english;
    } cases[] = {
        {{Kind::no_folder, "", "", ""}, "フォルダが決まりません", "No folder for the settings"},
        {{Kind::unreadable, "/s/ZOR.ini", "", ""}, "読めません", "cannot be read"},
        {{Kind::damaged, "/s/ZOR.ini", "/s/ZOR.ini.damaged", ""},
         "別の名前でよけました",
         "has been moved aside"},
        {{Kind::damaged, "/s/ZOR.ini", "", ""},
         "よけることもできませんでした",
         "could not be moved aside"},
        {{Kind::save_failed, "/s/ZOR.ini", "", ""}, "保存できませんでした", "could not be saved"},
        {{Kind::damaged, "/s/ZOR.ini", "/s/ZOR.ini.corrupt-1", "/s/ZOR.ini.bak"},
         "前回の保存を使って始めます",
         "Starting from the previous save"},
        {{Kind::lock_busy, "/s/ZOR.ini", "", ""},
         "今回は保存しませんでした",
         "Not saved this time"},
    };
    for (const auto& c : cases) {
        const std::string ja = store_problems_text({c.problem}, Language::Japanese);
        const std::string en = store_problems_text({c.problem}, Language::English);
        EXPECT_NE(ja.find(c.japanese), std::string::npos) << ja;
        EXPECT_NE(en.find(c.english), std::string::npos) << en;
        EXPECT_EQ(en.find(c.japanese), std::string::npos) << en;
        for (const std::string& file : {c.problem.path, c.problem.moved_to, c.problem.used}) {
            if (file.empty()) continue;
            EXPECT_NE(ja.find(file), std::string::npos) << ja;
            EXPECT_NE(en.find(file), std::string::npos) << en;
        }
    }
    const std::string two =
        store_problems_text({cases[1].problem, cases[4].problem}, Language::English);
    EXPECT_NE(two.find("cannot be read"), std::string::npos) << two;
    EXPECT_NE(two.find("\n\nThe options and the high scores could not be saved"), std::string::npos)
        << two;
    EXPECT_EQ(store_problems_text({}, Language::English), "");
}

TEST_F(StoreProblemsShown, ADamagedFileIsToldOnTheHubOnceWithWhereItWent) {
    fs::create_directories(utf8_path(store()));
    std::ofstream(utf8_path(settings()), std::ios::binary) << "not settings at all";
    const GameRun r = run(kTwoHubOpenings);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const std::string box = messages_of(r.dumps[0]);
    EXPECT_TRUE(has(box, "設定ファイルが壊れていた")) << box;
    EXPECT_TRUE(has(box, as_in_dump(settings()))) << box;
    EXPECT_TRUE(has(box, as_in_dump(settings() + ".corrupt-1"))) << box;
    EXPECT_EQ(messages_of(r.dumps[1]), "") << "told once";
    EXPECT_TRUE(has(r.err, "moved it to " + settings() + ".corrupt-1")) << r.err;
    EXPECT_EQ(read(settings() + ".corrupt-1"), "not settings at all");

    // Without an answer the box would stop the run: a start with a sound file shows none.
    const GameRun again = run("key Return\nclick Com(2)\nclick iii(1)\ndump\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
}

TEST_F(StoreProblemsShown, LinuxAnUnreadableFileAndAFailedSaveAreTold) {
    ZOR_LINUX_ONLY("staged by file modes; Windows has access lists in their place");
#ifndef _WIN32
    if (!can_be_player()) GTEST_SKIP() << "running as root and cannot become another user";
    const struct {
        const char* name;
        mode_t folder_mode, file_mode;
        const char* box;   // part of the box's text
        const char* line;  // part of the line on stderr
    } cases[] = {
        {"unreadable", 0755, 0000, "設定ファイルを読めません", "will not be saved over"},
        {"read-only folder", 0555, 0644, "保存できませんでした", "could not save settings to"},
    };
    for (const auto& c : cases) {
        fs::remove_all(store());
        fs::create_directories(store());
        std::ofstream(settings()) << "[1]\nopti2=600\n";
        chmod(settings().c_str(), c.file_mode);
        chmod(store().c_str(), c.folder_mode);
        chmod(scratch.path().c_str(), 0755);
        const GameRun r = run(kTwoHubOpenings, true);
        chmod(store().c_str(), 0755);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        ASSERT_EQ(r.dumps.size(), 2u) << c.name;
        const std::string box = messages_of(r.dumps[0]);
        EXPECT_TRUE(has(box, c.box)) << c.name << ": " << box;
        EXPECT_TRUE(has(box, as_in_dump(settings()))) << c.name << ": " << box;
        EXPECT_EQ(messages_of(r.dumps[1]), "") << c.name << ": told once";
        EXPECT_TRUE(has(r.err, c.line)) << c.name << ": " << r.err;
        chmod(settings().c_str(), 0644);
        EXPECT_EQ(read(settings()), "[1]\nopti2=600\n") << c.name << ": saved over";
    }
#endif
}

// A box that a match's end brings up (the hub after it cannot save) takes the answer queued
// before the match, as a box a click brings up does; without one the run stops on it.
TEST_F(StoreProblemsShown, LinuxAnAnswerQueuedBeforeAMatchAnswersTheBoxItsEndBringsUp) {
    ZOR_LINUX_ONLY("staged by a folder's mode; Windows has access lists in their place");
#ifndef _WIN32
    ASSERT_TRUE(geteuid() != 0 || can_be_player()) << "running as root without setpriv";
    const std::vector<std::string> player =
        geteuid() == 0 ? std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534",
                                                  "--clear-groups"}
                       : std::vector<std::string>{};
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answer queued" : "none queued");
        fs::remove_all(store());
        fs::create_directories(store());
        chmod(scratch.path().c_str(), 0755);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(store().c_str(), 65534, 65534), 0);
        }
        testing::Copy game(store(), "2026/12/20 10:00:00", player);
        game.run("key Return\n");  // the hub saves
        ASSERT_TRUE(fs::exists(settings()));
        chmod(store().c_str(), 0555);
        // A watched score trial to its end, the hub opening after it on a timer.
        const std::string match = "click Command5\nticks 5000\n";
        if (answered) {
            const std::string dump = game.run("answer OK\n" + match);
            EXPECT_TRUE(has(dump, "\"screen\":\"Form2\"")) << dump;
            EXPECT_TRUE(has(messages_of(dump), "保存できませんでした")) << dump;
            EXPECT_TRUE(has(game.run("click Com(2)\nclick iii(1)\n"), "\"screen\":\"Form2\""))
                << "the run goes on";
        } else {
            game.send(match);
        }
        const int status = game.finish();
        chmod(store().c_str(), 0755);
        EXPECT_EQ(status, answered ? 0 : 3) << "a box no answer was queued for stops the run";
    }
#endif
}

}  // namespace
}  // namespace zor
