// A run played in a real window (an X server of its own, keys and clicks sent as a player's)
// and recorded there replays through the headless driver to the same final state.
#include <gtest/gtest.h>

#include "tests/support/one_system.h"

#ifdef _WIN32
TEST(WindowRecording, X11AWindowRunReplaysHeadlessToTheSameState) {
    ZOR_LINUX_ONLY(
        "needs an X server and window manager of the test's own, started by fork() in "
        "own_display.h; the Windows window under Xvfb is played by "
        "tools/windows/test-installed.sh");
}
#else
#include <fcntl.h>
#include <signal.h>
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
#include "tests/support/within.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_all(const std::filesystem::path& path) {
    return ::zor::testing::file_text(path);
}

class WindowRecording : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zor-recorded-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
    }
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    // The game in the window at scale 1, recording, its store in a folder of its own.
    void start_game(const std::string& display) {
        display_of_game = display;
        const std::string command =
            "exec env -u SDL_VIDEODRIVER DISPLAY=" + display +
            " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
            ZOR_GAME_EXE + " --scale 1 --record " + (dir / "run.script").string() +
            " --dump-at-exit " + (dir / "window.json").string() + " 2> " +
            (dir / "err.txt").string();
        game = fork();
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // xdotool as a player's hands: keys to the focused window, clicks at window pixels.
    bool send(const std::string& display, const std::string& what) {
        return std::system(("DISPLAY=" + display + " xdotool " + what).c_str()) == 0;
    }

    // What xdotool prints (with `then` after it in the same shell), or empty when it fails.
    std::string output_of(const std::string& what, const std::string& then = "") {
        const fs::path out = dir / "xdotool.txt";
        const std::string line = "export DISPLAY=" + display_of_game + "; xdotool " + what +
                                 " 2>/dev/null " + then + " > " + out.string();
        if (std::system(line.c_str()) != 0) return "";
        return read_all(out);
    }

    int wait_for_game(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(game, &status, WNOHANG) == game) {
                game = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    fs::path dir;
    pid_t game = -1;
    std::string display_of_game;
};

// The last dump a script prints (its last line is the driver's "ended").
std::string last_dump(const std::string& output) {
    std::istringstream in(output);
    std::string line, last;
    while (std::getline(in, line))
        if (line.rfind("{\"t\":", 0) == 0) last = line;
    return last;
}

// The window's sound is real and keeps no cue log, so cues are left out of the comparison.
std::string without_cues(std::string dump) {
    const size_t at = dump.find(",\"cues\":[");
    if (at == std::string::npos) return dump;
    return dump.substr(0, at) + "}";
}

TEST_F(WindowRecording, X11AWindowRunReplaysHeadlessToTheSameState) {
    ASSERT_EQ(testing::missing_window_tools({"import"}), "");
    testing::OwnDisplay display;
    ASSERT_NE(display.name(), "") << display.problem();
    const std::string& d = display.name();
    start_game(d);
    // The screen on top names the window; a message box shows only in its pixels.
    const auto title = [&] { return output_of("search --class zorubaton getwindowname"); };
    const auto picture = [&] {
        return output_of("search --class zorubaton",
                         "| head -1 | xargs -I{} import -window {} "
                         "rgb:- | md5sum");
    };
    const auto screen_is = [&](const std::string& caption) {
        return testing::within(20s, [&] { return title() == caption + "\n"; });
    };
    // Waits for the window's pixels to change from `before`, then to stand still.
    const auto picture_changed = [&](const std::string& before) {
        std::string now = before;
        return testing::within(20s, [&] { return (now = picture()) != before; }) &&
               testing::within(20s, [&] {
                   const std::string last = now;
                   return (now = picture()) == last;
               });
    };
    ASSERT_TRUE(screen_is("ゾルバトンＳＰ"))
        << "no window on " << d << " in 20 s: " << read_all(dir / "err.txt");
    // The window sits at the screen's own place (no window manager), its pixels at scale 1:
    // a control at (L, T, W, H) twips is clicked at its centre, (L + W/2) / 15.
    auto click = [&](int x, int y) {
        return send(d, "search --class zorubaton mousemove --window %1 " + std::to_string(x) + " " +
                           std::to_string(y) + " click 1");
    };
    ASSERT_TRUE(send(d, "key Return"));  // the title's focused ＧＡＭＥ　ＳＴＡＲＴ
    ASSERT_TRUE(screen_is("モード選択"));
    ASSERT_TRUE(click(207, 274));  // the hub's ハイスコア, the focus moving there
    ASSERT_TRUE(screen_is("ハイスコア"));
    std::string shown = picture();
    ASSERT_TRUE(click(96, 154));  // ハイスコア抹消: its box asks
    ASSERT_TRUE(picture_changed(shown)) << "no box asked";
    shown = picture();
    ASSERT_TRUE(send(d, "key Return"));  // OK
    ASSERT_TRUE(picture_changed(shown)) << "no box told it was done";
    shown = picture();
    ASSERT_TRUE(send(d, "key Return"));  // and the box that tells it is done
    ASSERT_TRUE(picture_changed(shown)) << "the box stayed";
    ASSERT_TRUE(click(224, 152));  // ＯＫ, back to the hub
    ASSERT_TRUE(screen_is("モード選択"));
    ASSERT_TRUE(send(d, "key Return"));  // コンピュータ対戦モード, focused as the hub opens
    ASSERT_TRUE(screen_is("対戦モード"));
    // A player's rhythm in the arena: whatever it does, the replay must reach the same state.
    const auto hold = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(send(d, "key Left"));
        hold(90ms);
        ASSERT_TRUE(send(d, "keydown Right"));  // held: the key repeats
        hold(700ms);
        ASSERT_TRUE(send(d, "keyup Right key Down"));
        hold(130ms);
    }
    ASSERT_TRUE(send(d, "key e"));  // ends the program at once
    ASSERT_EQ(wait_for_game(20s), 0) << read_all(dir / "err.txt");
    EXPECT_EQ(read_all(dir / "err.txt"), "");

    const std::string script = read_all(dir / "run.script");
    ASSERT_EQ(script.rfind("# args: --seed ", 0), 0u) << script;
    for (const char* line : {"\nclick Com(3)\n", "\nclick Command2\n", "\nanswer OK\n",
                             "\nkey Tab\n", "\nkey Right\n", "\ndump\nkey E\n"})
        EXPECT_NE(script.find(line), std::string::npos) << "no " << line << " in\n" << script;
    const std::string replay = std::string(ZOR_GAME_EXE) + " --headless " +
                               (dir / "run.script").string() + " > " +
                               (dir / "replay.txt").string() + " 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(replay.c_str())), 0) << read_all(dir / "replay.txt");
    const std::string window = read_all(dir / "window.json");
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(without_cues(last_dump(read_all(dir / "replay.txt"))),
              without_cues(window.substr(0, window.find('\n'))))
        << script;
}

}  // namespace
}  // namespace zor
#endif
