// `--record FILE` in the game binary: the file is had before the first frame or the run ends
// there with one line, and what a run wrote as it went outlives the run however it ends.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/os/paths.h"
#include "tests/support/file_text.h"
#include "tests/support/game_process.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"
#include "tests/support/within.h"

#ifndef _WIN32
#include "tests/support/own_display.h"
#endif

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string read(const std::string& path) {
    return ::zor::testing::file_text(path);
}

struct Outcome {
    int status;
    std::string err;
};

class RecordFileTest : public ::testing::Test {
protected:
    // One frame in the offscreen window, recording into `record`.
    Outcome one_frame(const std::string& record, const std::string& more = "") {
        testing::ChildOptions options;
        options.environment = testing::offscreen_window(scratch.file("config"));
        options.error_file = scratch.file("err.txt");
        std::vector<std::string> arguments = {"--quit-after-frames", "1", "--record", record};
        if (!more.empty()) arguments.push_back(more);
        const int status = testing::run_game_to_end(arguments, options);
        return {status, read(options.error_file)};
    }
    // The record replayed headless: its status, its output and what it told.
    Outcome replay(const std::string& record, std::string* out = nullptr) {
        testing::ChildOptions options;
        options.error_file = scratch.file("replay-err.txt");
        if (out) options.output_file = scratch.file("out.txt");
        const int status = testing::run_game_to_end({"--headless", record}, options);
        if (out) *out = read(options.output_file);
        return {status, read(options.error_file)};
    }

    // The record as a killed run left it, a dump added, replays to where the run was killed: the
    // hub, or the title when no key came; with one line saying where the recording ends.
    void expect_replays_to_the_kill(const std::string& record, const std::string& screen) {
        const std::string script = read(record);
        EXPECT_EQ(script.rfind("# args: --seed ", 0), 0u) << script;
        EXPECT_FALSE(has(script, "# The run ended here.")) << script;
        const std::string script_file = scratch.file("replay.script");
        std::ofstream(utf8_path(script_file), std::ios::binary) << script << "dump\n";
        std::string out;
        const Outcome r = replay(script_file, &out);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(has(out, "\"screen\":\"" + screen + "\"")) << out;
        EXPECT_TRUE(has(r.err, "the recording ends here")) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }

    testing::ScratchFolder scratch;
};

TEST_F(RecordFileTest, AFileThatCannotBeARecordEndsTheRunBeforeTheFirstFrame) {
    const std::string kept = scratch.file("kept.txt");
    std::ofstream(utf8_path(kept)) << "mine";
    const std::string target = scratch.file("target.txt");
    std::ofstream(utf8_path(target)) << "theirs";
    fs::create_directories(utf8_path(scratch.file("folder")));
    struct Case {
        const char* name;
        std::string record, more, reason;
    };
    std::vector<Case> cases = {
        {"an existing file", kept, "", "it exists"},
        {"a folder", scratch.file("folder"), "", "it exists"},
        {"a missing folder", join_path(scratch.file("none"), "run.script"), "",
         "No such file or directory"},
    };
#ifdef _WIN32
    cases.push_back({"a folder, asked to replace", scratch.file("folder"), "--replace-record",
                     "Permission denied"});
#else
    // Links, devices and FIFOs are POSIX systems' files.
    fs::create_symlink(target, scratch.file("link.script"));
    ASSERT_TRUE(testing::make_fifo(scratch.file("fifo")));
    cases.insert(
        cases.end(),
        {
            {"a link", scratch.file("link.script"), "", "it exists"},
            {"a link, asked to replace", scratch.file("link.script"), "--replace-record", "a link"},
            {"a folder, asked to replace", scratch.file("folder"), "--replace-record", "directory"},
            {"a full device", "/dev/full", "--replace-record", "not a regular file"},
            {"a pipe nobody reads", scratch.file("fifo"), "--replace-record", "No such device"},
        });
#endif
    for (const auto& c : cases) {
        const Outcome r = one_frame(c.record, c.more);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_TRUE(has(r.err, "zorubaton: cannot record into " + c.record + ": "))
            << c.name << r.err;
        EXPECT_TRUE(has(r.err, c.reason)) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line, no frame";
    }
    EXPECT_EQ(read(kept), "mine");
    EXPECT_EQ(read(target), "theirs");

    // Asked to, a regular file is written over; a new one is made.
    for (const auto& [record, more] : {std::pair{kept, std::string("--replace-record")},
                                       std::pair{scratch.file("new.script"), std::string()}}) {
        const Outcome r = one_frame(record, more);
        EXPECT_EQ(r.status, 0) << record << ": " << r.err;
        const std::string script = read(record);
        EXPECT_EQ(script.rfind("# args: --seed ", 0), 0u) << script;
        EXPECT_TRUE(has(script, "\ndump\n# The run ended here.\n")) << script;
        // Whole, it replays without a word on stderr.
        const Outcome replayed = replay(record);
        EXPECT_EQ(replayed.status, 0);
        EXPECT_EQ(replayed.err, "") << record;
    }
}

// The game on the offscreen display, recording, killed once its record is begun: what it wrote
// is on disk, and it replays.
TEST_F(RecordFileTest, ARunKilledAtTheTitleLeavesARecordThatReplaysToTheKill) {
    const std::string record = scratch.file("killed.script");
    testing::ChildOptions options;
    options.environment = testing::offscreen_window(scratch.file("config"));
    options.error_file = scratch.file("err.txt");
    options.output_file = testing::kNullDevice;
    testing::GameProcess game({"--scale", "1", "--record", record}, options);
    ASSERT_TRUE(game.started());
    const bool begun = testing::within(30s, [&] { return has(read(record), "# Played in"); });
    game.kill();
    ASSERT_TRUE(begun) << "no record begun in 30 s: " << read(record);
    EXPECT_TRUE(game.killed()) << "the run ended by itself: " << read(options.error_file);
    expect_replays_to_the_kill(record, "Form1");
}

// The game in a window of its own X server, recording; a key sent, the process killed once the
// key is in the file, and the file replayed.
TEST_F(RecordFileTest, X11ARunKilledByAnyMeansLeavesARecordThatReplaysToTheKeyBeforeTheKill) {
    ZOR_LINUX_ONLY(
        "an X server of the test's own (own_display.h forks it), xdotool's keys and "
        "SIGHUP");
#ifndef _WIN32
    ASSERT_TRUE(testing::on_path("Xvfb")) << "no Xvfb (tools/install-deps.sh --with-window-tools)";
    ASSERT_TRUE(testing::on_path("xdotool")) << "Xvfb without xdotool";
    for (const int signal : {SIGKILL, SIGHUP}) {
        SCOPED_TRACE(signal);
        testing::OwnDisplay display;
        ASSERT_FALSE(display.name().empty()) << "no X server: " << display.problem();
        const std::string& d = display.name();
        const std::string record = scratch.file("killed-" + std::to_string(signal) + ".script");
        const std::string command =
            "exec env -u SDL_VIDEODRIVER DISPLAY=" + d +
            " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + scratch.file("config") + " " +
            ZOR_GAME_EXE + " --scale 1 --record " + record + " 2> /dev/null";
        const pid_t game = fork();
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto send = [&](const std::string& what) {
            return std::system(("DISPLAY=" + d + " xdotool " + what + " > /dev/null").c_str()) == 0;
        };
        // Return on the title, sent again until the record holds it: the hub then stands.
        int asked = 0;
        const bool recorded = testing::within(30s, [&] {
            if (asked++ % 50 == 0) send("search --class zorubaton windowfocus --sync key Return");
            return has(read(record), "key Return\n");
        });
        kill(game, signal);
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_TRUE(recorded) << "the key never reached the record: " << read(record);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);

        expect_replays_to_the_kill(record, "Form2");
    }
#endif
}

}  // namespace
}  // namespace zor
