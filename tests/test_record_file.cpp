// `--record FILE` in the game binary: the file is had before the first frame or the run ends
// there with one line, and what a run wrote as it went outlives the run however it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/file_text.h"
#include "tests/support/own_display.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/within.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string read(const fs::path& path) {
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
        const std::string err = scratch.file("err.txt");
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" +
            scratch.file("config") + " " + ZOR_GAME_EXE + " --quit-after-frames 1 --record " +
            record + " " + more + " 2> " + err + " < /dev/null";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128, read(err)};
    }

    testing::ScratchFolder scratch;
};

TEST_F(RecordFileTest, AFileThatCannotBeARecordEndsTheRunBeforeTheFirstFrame) {
    const std::string kept = scratch.file("kept.txt");
    std::ofstream(kept) << "mine";
    const std::string target = scratch.file("target.txt");
    std::ofstream(target) << "theirs";
    fs::create_symlink(target, scratch.file("link.script"));
    fs::create_directories(scratch.file("folder"));
    ASSERT_EQ(mkfifo(scratch.file("fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string record, more, reason;
    } cases[] = {
        {"an existing file", kept, "", "it exists"},
        {"a link", scratch.file("link.script"), "", "it exists"},
        {"a link, asked to replace", scratch.file("link.script"), "--replace-record", "a link"},
        {"a folder", scratch.file("folder"), "", "it exists"},
        {"a folder, asked to replace", scratch.file("folder"), "--replace-record", "directory"},
        {"a missing folder", scratch.file("none/run.script"), "", "No such file or directory"},
        {"a full device", "/dev/full", "--replace-record", "not a regular file"},
        {"a pipe nobody reads", scratch.file("fifo"), "--replace-record", "No such device"},
    };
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
        const std::string err = scratch.file("replay-err.txt");
        const int raw = std::system(
            (std::string(ZOR_GAME_EXE) + " --headless " + record + " > /dev/null 2> " + err)
                .c_str());
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        EXPECT_EQ(read(err), "") << record;
    }
}

// The game in a window of its own X server, recording; a key sent, the process killed once the
// key is in the file, and the file replayed.
TEST_F(RecordFileTest, ARunKilledByAnyMeansLeavesARecordThatReplaysToTheKill) {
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

        const std::string script = read(record);
        EXPECT_FALSE(has(script, "# The run ended here.")) << script;
        std::ofstream(scratch.file("replay.script")) << script << "dump\n";
        const std::string out = scratch.file("out.txt"), err = scratch.file("replay-err.txt");
        const int raw = std::system((std::string(ZOR_GAME_EXE) + " --headless " +
                                     scratch.file("replay.script") + " > " + out + " 2> " + err)
                                        .c_str());
        EXPECT_EQ(WEXITSTATUS(raw), 0) << read(err);
        EXPECT_TRUE(has(read(out), "\"screen\":\"Form2\"")) << read(out);
        const std::string told = read(err);
        EXPECT_TRUE(has(told, "the recording ends here")) << told;
        EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
    }
}

}  // namespace
}  // namespace zor
