// Tests never open a real window or sound device, nor touch the user's settings, nor hear
// another soundfont or synth than the one the project installs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/paths.h"
#include "platform/os/temporary_folder.h"
#include "tests/support/child_task.h"
#include "tests/support/environment.h"

int main(int argc, char** argv) {
    using zor::testing::set_env;
    using zor::testing::unset_env;
    set_env("SDL_VIDEODRIVER", "offscreen", false);
    set_env("SDL_AUDIODRIVER", "dummy", false);
    set_env("SDL_FRAMEBUFFER_ACCELERATION", "0", false);
    // SDL_mixer's own Timidity plays a tune with any patches the machine has (freepats): a
    // configuration that cannot exist keeps it out, wherever the tests run.
    set_env("TIMIDITY_CFG", "/dev/null/no-timidity.cfg");
    unset_env("SDL_SOUNDFONTS");
    unset_env("SDL_FORCE_SOUNDFONTS");
    if (const int status = zor::testing::run_child_task(argc, argv); status != -1) return status;
    std::string home = zor::join_path(zor::temporary_base().path, "zor-test-home-XXXXXX");
    if (zor::make_unique_folder(home)) set_env("XDG_CONFIG_HOME", home);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(zor::utf8_path(home), ec);
    return status;
}
