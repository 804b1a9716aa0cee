// Tests never open a real window or sound device, nor touch the user's settings, nor hear
// another soundfont or synth than the one the project installs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    // SDL_mixer's own Timidity plays a tune with any patches the machine has (freepats): a
    // configuration that cannot exist keeps it out, wherever the tests run.
    setenv("TIMIDITY_CFG", "/dev/null/no-timidity.cfg", 1);
    unsetenv("SDL_SOUNDFONTS");
    unsetenv("SDL_FORCE_SOUNDFONTS");
    std::string home = (std::filesystem::temp_directory_path() / "zor-test-home-XXXXXX").string();
    if (mkdtemp(home.data())) setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
