#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zor {
namespace {

namespace fs = std::filesystem;

// The desktop path end to end on SDL's offscreen display: window, renderer, fonts, audio.
TEST(WindowRun, StartsPresentsFramesAndEndsQuietly) {
    const fs::path dir = fs::temp_directory_path() / ("zor-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + dir.string() + " " +
        ZOR_GAME_EXE + " --scale 2 --quit-after-frames 1 2> " + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream err(dir / "err.txt");
    std::stringstream text;
    text << err.rdbuf();
    // Only the benchmark's own line: nothing else is printed on a normal run.
    const std::string out = text.str();
    EXPECT_EQ(out.rfind("zorubaton: first frame presented ", 0), 0u) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    fs::remove_all(dir);
}

// Started where there is no screen, the game says so once and fails, instead of running unseen
// on SDL's fallback driver; a driver named on purpose is still obeyed.
TEST(WindowRun, WithoutADisplayOneLineAndStatusOne) {
    const fs::path dir = fs::temp_directory_path() / ("zor-nodisplay-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const struct {
        const char* environment;
        int status;
        const char* first_words;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1, "zorubaton: no display"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy", 0,
         "zorubaton: first frame presented "},
    };
    for (const auto& c : cases) {
        const std::string command =
            std::string(c.environment) + " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + dir.string() +
            " " + ZOR_GAME_EXE + " --quit-after-frames 1 2> " + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.environment;
        std::ifstream err(dir / "err.txt");
        std::stringstream text;
        text << err.rdbuf();
        const std::string out = text.str();
        EXPECT_EQ(out.rfind(c.first_words, 0), 0u) << c.environment << ": " << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << c.environment << ": " << out;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zor
