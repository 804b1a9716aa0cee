// Whether the desktop can show anything, told in one line before SDL prints its own complaints.
#pragma once

namespace zor {

// A video driver named in the environment is a choice made on purpose (tests, benchmarks).
bool video_driver_chosen();
// X11 and Wayland are the only ways to a screen: their variables tell whether one is there.
bool display_expected();
// False for SDL's drivers that show nothing (offscreen, dummy).
bool shows_on_a_screen(const char* driver);

}  // namespace zor
