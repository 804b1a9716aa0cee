// The window's scale and fullscreen state kept between runs in window.ini, beside the game's
// own file, which keeps only the game's keys.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/forms/window_memory.h"
#include "platform/os/paths.h"
#include "platform/os/settings_store.h"
#include "tests/support/file_text.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/within.h"

#ifndef _WIN32
#include "tests/support/own_display.h"
#endif

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_all(const std::string& path) {
    return ::zor::testing::file_text(path);
}

TEST(WindowMemory, ReadsWhatItWroteAndNothingOutOfRange) {
    const struct {
        const char* file;  // window.ini as found; nullptr: none
        int scale;
        bool fullscreen;
    } cases[] = {
        {nullptr, 0, false},
        {"[window]\nscale=3\nfullscreen=1\n", 3, true},
        {"[window]\nscale=8\nfullscreen=0\n", 8, false},
        {"[window]\nscale=9\nfullscreen=2\n", 0, false},
        {"[window]\nscale=0\n", 0, false},
        {"[window]\nscale=-1\nfullscreen=yes\n", 0, false},
        {"[window]\nscale=22\n", 0, false},
        {"[other]\nscale=2\nfullscreen=1\n", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        testing::ScratchFolder folder;
        if (c.file) std::ofstream(utf8_path(folder.file("window.ini")), std::ios::binary) << c.file;
        SettingsStore store(folder.path(), [](const std::string&) {});
        const WindowMemory m = recall_window(store);
        EXPECT_EQ(m.scale, c.scale);
        EXPECT_EQ(m.fullscreen, c.fullscreen);
    }
    // A round trip through the file, by a second store as the next run reads it.
    testing::ScratchFolder folder;
    std::ofstream(utf8_path(folder.file("ZOR.ini")), std::ios::binary) << "[1]\r\nopti2=600\r\n";
    const std::string game_file = read_all(folder.file("ZOR.ini"));
    for (const WindowMemory m : {WindowMemory{5, true}, WindowMemory{1, false}}) {
        SettingsStore writer(folder.path());
        ASSERT_TRUE(remember_window(writer, m));
        SettingsStore reader(folder.path());
        EXPECT_EQ(recall_window(reader).scale, m.scale);
        EXPECT_EQ(recall_window(reader).fullscreen, m.fullscreen);
    }
    EXPECT_EQ(read_all(folder.file("ZOR.ini")), game_file) << "the game's own file is left alone";
}

// Real runs in a window: what one run chose, the next opens with; the command line wins for
// its run; a kept scale too large for the display is capped by the fit.
TEST(WindowMemory, X11TheNextRunOpensAsTheLastLeftIt) {
    ZOR_LINUX_ONLY(
        "fullscreen through an X window manager of the test's own (own_display.h "
        "forks it), SIGTERM, and a settings folder the test picks");
#ifndef _WIN32
    const std::string missing = testing::missing_window_tools({"openbox", "xprop"});
    ASSERT_EQ(missing, "");
    testing::OwnDisplay display;  // 1280 x 1024: the largest screen (480 x 349 px) fits at 2
    ASSERT_NE(display.name(), "") << display.problem();
    // X11 makes a window fullscreen only through a window manager.
    testing::OwnWindowManager manager(display.name());
    ASSERT_TRUE(manager.running()) << "openbox did not take " << display.name() << " in 30 s";
    testing::ScratchFolder home;
    const std::string& d = display.name();
    // The shown window's size and whether the window manager holds it fullscreen, or empty
    // while there is none; settled once the size is the screen's exactly when fullscreen.
    const std::string look_file = home.file("look.txt");
    const auto look = [&] {
        std::system(("DISPLAY=" + d +
                     "; export DISPLAY; id=$(xdotool search --onlyvisible --class zorubaton "
                     "2>/dev/null | head -1); [ -n \"$id\" ] || exit 0; "
                     "g=$(xdotool getwindowgeometry $id | sed -n 's/.*Geometry: //p'); "
                     "case $(xprop -id $id _NET_WM_STATE) in *FULLSCREEN*) f=1;; *) f=0;; esac; "
                     "echo \"$g $f\" > " +
                     look_file)
                        .c_str());
        std::string seen = read_all(look_file);
        fs::remove(look_file);
        return seen.substr(0, seen.find('\n'));
    };
    const auto settled = [](const std::string& seen) {
        const size_t space = seen.find(' ');
        if (space == std::string::npos) return false;
        return (seen.substr(0, space) == "1280x1024") == (seen.substr(space + 1) == "1");
    };
    // One run: its window's size once shown, then F11 pressed `f11` times, then ended.
    auto run = [&](const std::string& arguments, int f11) {
        const std::string command = "exec env -u SDL_VIDEODRIVER DISPLAY=" + d +
                                    " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + home.path() + " " +
                                    ZOR_GAME_EXE + " " + arguments;
        const pid_t game = fork();
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string seen;
        EXPECT_TRUE(testing::within(30s, [&] { return settled(seen = look()); }))
            << arguments << ": the window not settled in 30 s (" << seen << ")";
        std::string geometry = seen.substr(0, seen.find(' '));
        for (int i = 0; i < f11; ++i) {
            const std::string before = seen;
            std::system(("DISPLAY=" + d + " xdotool key F11").c_str());
            EXPECT_TRUE(
                testing::within(30s, [&] { return (seen = look()) != before && settled(seen); }))
                << arguments << ": F11 changed nothing in 30 s (" << seen << ")";
        }
        kill(game, SIGTERM);  // SDL's quit: the program ends as by its close box
        int status = 0;
        const bool ended =
            testing::within(30s, [&] { return waitpid(game, &status, WNOHANG) == game; });
        if (!ended) {
            kill(game, SIGKILL);
            waitpid(game, &status, 0);
        }
        EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
        return geometry;
    };
    const std::string window_ini = join_path(join_path(home.path(), "zorubaton"), "window.ini");
    auto kept = [&](const char* what) {
        return read_all(window_ini).find(what) != std::string::npos;
    };
    // Every screen at one scale fitted to the largest of them: 2 on this display.
    EXPECT_EQ(run("", 0), "840x638") << "nothing kept: the largest fit up to 4";
    EXPECT_EQ(run("--scale 1", 1), "420x319");
    EXPECT_TRUE(kept("scale=1") && kept("fullscreen=1")) << read_all(window_ini);
    EXPECT_EQ(run("", 0), "1280x1024") << "fullscreen kept";
    EXPECT_EQ(run("--windowed", 0), "420x319") << "at the kept scale";
    EXPECT_TRUE(kept("fullscreen=1")) << "--windowed is for its run only";
    EXPECT_EQ(run("", 1), "1280x1024");  // and F11 back to a window, kept
    EXPECT_EQ(run("", 0), "420x319");
    EXPECT_EQ(run("--scale 4 --fullscreen", 0), "1280x1024");
    EXPECT_TRUE(kept("scale=4") && kept("fullscreen=0")) << read_all(window_ini);
    EXPECT_EQ(run("", 0), "840x638") << "the kept 4 capped by the display";
    const std::string game_file =
        read_all(join_path(join_path(home.path(), "zorubaton"), "ZOR.ini"));
    EXPECT_EQ(game_file.find("scale"), std::string::npos) << game_file;
    EXPECT_EQ(game_file.find("fullscreen"), std::string::npos) << game_file;
#endif
}

}  // namespace
}  // namespace zor
