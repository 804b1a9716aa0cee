// The desktop's one window follows the active screen: caption, client size at its scale, place
// and icon, and fullscreen when the step asks for it.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace zor {

class Form;
class WindowFit;
struct Picture;

class WindowSync {
public:
    explicit WindowSync(SDL_Window* window) : window_(window) {}
    ~WindowSync();
    WindowSync(const WindowSync&) = delete;
    WindowSync& operator=(const WindowSync&) = delete;

    // client_w, client_h: the client area in pixels at scale 1. The window shows the first time;
    // it goes where the form stands as far as the fit keeps it whole on the display.
    void follow(const Form& form, int client_w, int client_h, int scale, bool fullscreen,
                const WindowFit& fit);
    void set_fullscreen(bool on, int client_w, int client_h, int scale);
    // Size and place are applied again at the next follow (the fit changed).
    void reapply() {
        applied_w_ = applied_h_ = -1;
        applied_left_ = applied_top_ = NAN;
    }
    // The window was made at the size and place `follow` would give it for the form: moving
    // it there again would cost the X server's round trips of a move before the first frame.
    void placed(const Form& form, int client_w, int client_h, int scale);
    // The user moved the window: that is where it stands, nothing to apply.
    void moved_by_hand(int x, int y);

private:
    void set_icon(const Picture* p);

    SDL_Window* window_;
    SDL_Surface* icon_ = nullptr;
    const Form* shown_form_ = nullptr;
    uint64_t shown_serial_ = 0;
    std::string applied_caption_;
    int applied_w_ = -1, applied_h_ = -1, applied_scale_ = -1;
    float applied_left_ = NAN, applied_top_ = NAN;
    uint64_t applied_icon_ = 0;
    bool visible_ = false;
};

}  // namespace zor
