/*
 * Starts the built game as a child process and judges it from outside: by its exit status, its
 * text on standard error and, in the font test, a screenshot. The first test uses the shared
 * process helper, while the two Linux tests build shell commands whose variables decide which
 * display, sound and fonts the game finds. Standard error goes to a file in a temporary folder,
 * which is read once the process has ended. A frame limit or a piped script ends each run without
 * anyone closing a window.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "platform/sdl/draw/sdl_screenshot.h"
#include "tests/support/file_text.h"
#include "tests/support/game_process.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// The desktop path end to end on SDL's offscreen display: window, renderer, fonts, audio.
TEST(WindowRun, StartsPresentsFramesAndEndsQuietly) {
    testing::ScratchFolder dir;
    testing::ChildOptions options;
    options.environment = testing::offscreen_window(dir.path());
    options.error_file = dir.file("err.txt");
    EXPECT_EQ(testing::run_game_to_end({"--scale", "2", "--quit-after-frames", "1"}, options), 0);
    // Only the benchmark's own line: nothing else is printed on a normal run.
    const std::string out = testing::file_text(dir.file("err.txt"));
    EXPECT_EQ(out.rfind("zorubaton: first frame presented ", 0), 0u) << out;
    // The first newline must be the last character, so there is exactly one line. Empty output
    // would pass here, since npos equals size() - 1 when the size is 0; the check above is what
    // rejects it.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
}

// Started where there is no screen, the game says so once and fails, instead of running unseen
// on SDL's fallback driver; a driver named on purpose is still obeyed.
TEST(WindowRun, LinuxWithoutADisplayOneLineAndStatusOne) {
    ZOR_LINUX_ONLY("a Windows program always has the desktop to open its window on");
#ifndef _WIN32
    // The process id keeps test runs going on at the same time out of each other's folder.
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
        // An inherited display or driver would change the outcome, so env clears or sets each one.
        // The settings folder is pointed at the scratch folder too.
        const std::string command =
            std::string(c.environment) + " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + dir.string() +
            " " + ZOR_GAME_EXE + " --quit-after-frames 1 2> " + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be extracted
        // first.
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.environment;
        std::ifstream err(dir / "err.txt");
        std::stringstream text;
        text << err.rdbuf();
        const std::string out = text.str();
        EXPECT_EQ(out.rfind(c.first_words, 0), 0u) << c.environment << ": " << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << c.environment << ": " << out;
    }
    fs::remove_all(dir);
#endif
}

// Gives an empty string for a file that cannot be opened, so a missing error file shows up as a
// failed comparison. Its callers are compiled only outside Windows.
[[maybe_unused]] std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fonts fontconfig knows are only those linked into a folder of the test's own.
TEST(WindowRun, LinuxWithoutTheIpaFontsAnotherJapaneseFontOrOneLineAndStatus1) {
    ZOR_LINUX_ONLY("fontconfig's choice; the Windows program opens the fonts beside itself");
#ifndef _WIN32
    const fs::path dir = fs::temp_directory_path() / ("zor-fonts-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path mincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
    const fs::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const struct {
        const char* name;
        std::vector<fs::path> fonts;
        // Whether Japanese text can be drawn: this chooses between status 0 with a picture and the
        // one-line message.
        bool drawn;
    } cases[] = {
        {"no font at all", {}, false},
        {"a font without Japanese", {latin}, false},
        {"only the Mincho", {mincho}, true},
    };
    const std::string message =
        "zorubaton: no installed font covers Japanese; install fonts-ipafont-gothic\n";
    for (const auto& c : cases) {
        // The address difference is the case's index, giving fonts-0, fonts-1 and fonts-2, so no
        // case sees another's links.
        const fs::path fonts = dir / ("fonts-" + std::to_string(&c - cases));
        fs::create_directories(fonts);
        for (const fs::path& f : c.fonts)
            if (fs::exists(f)) fs::create_symlink(f, fonts / f.filename());
        // A missing Latin font merely leaves the folder empty, where the same failure is expected.
        // The Mincho case cannot do without its font.
        if (c.drawn && fs::is_empty(fonts))
            FAIL() << mincho
                   << " is not installed (tools/install-deps.sh installs fonts-ipafont-mincho)";
        const fs::path conf = fonts.string() + ".conf";
        // The temporary stream closes at the end of this statement, so the configuration is on
        // disk before the game starts.
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string()
                            << "</dir><cachedir>" << (dir / "cache").string()
                            << "</cachedir></fontconfig>\n";
        const std::string env =
            "FONTCONFIG_FILE=" + conf.string() +
            " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + dir.string() +
            " ";
        const fs::path err = dir / "err.txt";
        const int window =
            std::system((env + ZOR_GAME_EXE + " --quit-after-frames 1 2> " + err.string()).c_str());
        EXPECT_EQ(WEXITSTATUS(window), c.drawn ? 0 : 1) << c.name;
        if (!c.drawn) {
            EXPECT_EQ(read_all(err), message) << c.name;
        }

        const fs::path png = dir / "shot.png";
        // Removed first, so a picture loaded below can only come from this run.
        fs::remove(png);
        // The variables stand after the pipe because they must reach the game, not printf. The
        // shell reports the status of the pipeline's last command, which is the game.
        const int shot = std::system(("printf 'shot shot.png\\n' | " + env + ZOR_GAME_EXE +
                                      " --headless --shots " + dir.string() + " 2> " + err.string())
                                         .c_str());
        EXPECT_EQ(WEXITSTATUS(shot), c.drawn ? 0 : 2) << c.name;
        if (!c.drawn) {
            // substr(11) drops the leading "zorubaton: " from the message, as the script error
            // already starts with it.
            EXPECT_EQ(read_all(err),
                      "zorubaton: script line 1: shot " + png.string() + ": " + message.substr(11))
                << c.name;
            continue;
        }
        // The title's white letters on its black band, in whichever font covers them.
        int w = 0, h = 0;
        std::vector<uint32_t> argb;
        std::string why;
        ASSERT_TRUE(load_png_argb(png.string(), w, h, argb, why)) << why;
        int white = 0;
        // Counts fully opaque white pixels in the top 43 rows, or fewer if the picture is shorter;
        // each match adds 1.
        for (int y = 0; y < 43 && y < h; ++y)
            for (int x = 0; x < w; ++x) white += argb[static_cast<size_t>(y) * w + x] == 0xFFFFFFFF;
        EXPECT_GT(white, 200) << c.name;
        fs::remove(png);
    }
    fs::remove_all(dir);
#endif
}

}  // namespace
}  // namespace zor
