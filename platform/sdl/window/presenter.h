// Puts drawn frames on the display. The software renderer draws straight into the window's
// surface, so a frame that changed a few parts can send the display those parts alone: with
// X11 the server then copies a banner's rectangle instead of the whole window.
#pragma once

#include <SDL.h>

#include <vector>

namespace zor {

class Presenter {
public:
    // The window's renderer, which draws into its surface; null renderer() when it has none.
    explicit Presenter(SDL_Window* window);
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
    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    bool parts_work_ = true;
    long partial_ = 0, whole_ = 0;
};

}  // namespace zor
