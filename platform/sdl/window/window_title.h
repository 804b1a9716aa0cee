// The window's title as every window manager reads it.
#pragma once

#include <SDL.h>

#include <string>

namespace zor {

// SDL writes the old X11 title property WM_NAME typed STRING (Latin-1) but holding UTF-8 bytes;
// on X11 it is written again as compound text (STRING when the title is Latin-1), which old
// window managers and xprop decode.
void set_window_title(SDL_Window* window, const std::string& utf8);

}  // namespace zor
