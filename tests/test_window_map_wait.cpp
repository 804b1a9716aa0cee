// Showing the window waits for the window system to map it: under a window manager that never
// does, the start ends within its bound, and SIGTERM is answered while it waits.
#include <gtest/gtest.h>

#include "tests/support/one_system.h"

#ifdef _WIN32
TEST(WindowMapWait, X11AWindowNeverMappedEndsTheStartInItsBoundAndSigtermIsAnsweredMeanwhile) {
    ZOR_LINUX_ONLY("a window manager that never maps, written in Xlib, and SIGTERM");
}
#else
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/file_text.h"
#include "tests/support/own_display.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/within.h"

#ifdef ZOR_TESTS_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace zor {
namespace {

using namespace std::chrono_literals;

#ifdef ZOR_TESTS_HAVE_X11

// A window manager that takes every map request and answers none; it writes 'r' once it
// stands, then 'm' for each window that asked to be mapped.
pid_t start_never_mapping_manager(const std::string& display, int& events) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Display* x = XOpenDisplay(display.c_str());
        if (!x) _exit(2);
        XSelectInput(x, DefaultRootWindow(x), SubstructureRedirectMask);
        XSync(x, False);
        if (write(fds[1], "r", 1) != 1) _exit(3);
        for (;;) {
            XEvent e;
            XNextEvent(x, &e);
            if (e.type == MapRequest && write(fds[1], "m", 1) != 1) _exit(4);
        }
    }
    close(fds[1]);
    events = fds[0];
    return child;
}

// The next byte from the manager, or 0 when none came within the limit.
char next_event(int fd, std::chrono::milliseconds limit) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return 0;
    char c = 0;
    return read(fd, &c, 1) == 1 ? c : 0;
}

// The game's exit status once it has ended, or -1 if it is still running after `limit`.
int wait_for_end(pid_t pid, std::chrono::milliseconds limit) {
    int result = -1;
    testing::within(limit, [&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return false;
        result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    });
    return result;
}

TEST(WindowMapWait, X11AWindowNeverMappedEndsTheStartInItsBoundAndSigtermIsAnsweredMeanwhile) {
    ASSERT_TRUE(testing::on_path("Xvfb")) << "no Xvfb (tools/install-deps.sh --with-window-tools)";
    for (const bool terminated : {true, false}) {
        SCOPED_TRACE(terminated ? "SIGTERM while it waits" : "left waiting");
        testing::ScratchFolder scratch;
        testing::OwnDisplay display;
        ASSERT_FALSE(display.name().empty()) << "no X server: " << display.problem();
        int events = -1;
        const pid_t manager = start_never_mapping_manager(display.name(), events);
        ASSERT_GT(manager, 0);
        ASSERT_EQ(next_event(events, 10s), 'r') << "the window manager did not start";
        const std::string err = scratch.file("err.txt");
        const std::string command = "exec env -u SDL_VIDEODRIVER DISPLAY=" + display.name() +
                                    " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + scratch.path() +
                                    " " + ZOR_GAME_EXE + " --scale 1 2> " + err;
        const pid_t game = fork();
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const char asked = next_event(events, 20s);
        int status = -1;
        if (terminated) {
            kill(game, SIGTERM);
            // Well inside the map bound, so that only the signal can have ended it.
            status = wait_for_end(game, 5s);
        } else {
            status = wait_for_end(game, 30s);
        }
        if (status == -1) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        kill(manager, SIGKILL);
        waitpid(manager, nullptr, 0);
        close(events);
        ASSERT_EQ(asked, 'm') << "the game never asked for its window to be mapped";
        const std::string told = ::zor::testing::file_text(err);
        if (terminated) {
            EXPECT_EQ(status, 0) << told;
        } else {
            EXPECT_EQ(status, 1) << told;
            EXPECT_NE(told.find("did not show the window within"), std::string::npos) << told;
            EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
        }
    }
}

#endif

}  // namespace
}  // namespace zor
#endif
