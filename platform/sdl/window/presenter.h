// Puts drawn frames on the display. The software renderer draws straight into the window's
// surface, so a frame that changed a few parts can send the display those parts alone: with
// X11 the server then copies a banner's rectangle instead of the whole window. A host that
// puts the pixels on its display itself is handed the changed rectangles instead.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/window/pixel_put.h"

namespace zor {

class Presenter {
public:
    // The window's renderer, which draws into its surface; null renderer() when it has none.
    // With `put`, frames go to it and SDL never shows the window's surface itself.
    explicit Presenter(SDL_Window* window, PixelPut put = {});
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Shows what was drawn since the last frame: everything, or only `changed` (window pixels)
    // when nothing else differs. Where the window surface cannot take parts, shows it all.
    void present(bool everything, const std::vector<SDL_Rect>& changed);
    // How many frames went out as parts and as wholes.
    long partial_frames() const { return partial_; }
    long whole_frames() const { return whole_; }

private:
    bool put_parts(bool everything, const std::vector<SDL_Rect>& changed);

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    bool parts_work_ = true;
    PixelPut put_;
    std::vector<Rect> put_rects_;  // kept, so that a frame allocates nothing
    // The surface last put: a new one (a new size) is put whole.
    const void* put_pixels_ = nullptr;
    int put_w_ = 0, put_h_ = 0;
    long partial_ = 0, whole_ = 0;
};

}  // namespace zor
