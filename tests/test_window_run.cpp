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

}  // namespace
}  // namespace zor
