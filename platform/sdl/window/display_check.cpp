/*
 * Reads the environment, or a driver's name, to tell whether a window could be seen; a variable
 * set but empty counts as unset, a null name as no screen.
 */
#include "platform/sdl/window/display_check.h"

#include <cstdlib>
#include <cstring>

namespace zor {

bool video_driver_chosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

bool display_expected() {
    if (video_driver_chosen()) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool shows_on_a_screen(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace zor
