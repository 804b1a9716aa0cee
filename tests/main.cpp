// Tests never open a real window or sound device, nor touch the user's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/paths.h"
#include "platform/os/temporary_folder.h"
#include "tests/support/environment.h"

int main(int argc, char** argv) {
    using zor::testing::set_env;
    set_env("SDL_VIDEODRIVER", "offscreen", false);
    set_env("SDL_AUDIODRIVER", "dummy", false);
    set_env("SDL_FRAMEBUFFER_ACCELERATION", "0", false);
    std::string home = zor::join_path(zor::temporary_base().path, "zor-test-home-XXXXXX");
    if (zor::make_unique_folder(home)) set_env("XDG_CONFIG_HOME", home);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(zor::utf8_path(home), ec);
    return status;
}
