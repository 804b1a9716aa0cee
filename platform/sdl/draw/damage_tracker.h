// Which parts of a kept picture a new frame must redraw: the old and the new place of every
// control whose look changed. A match moves a few sprites a frame; redrawing only those is
// what keeps a large window cheap with the software renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace zor {

class Form;
class FormRenderer;
struct FormLook;

class DamageTracker {
public:
    enum class Redraw {
        All,    // nothing of the last frame can be kept: another form, scale or place, or the
                // form's own look changed
        Whole,  // drawn whole (time for it, or the parts cover most of it); only `out` differs
        Parts,  // only `out` is drawn
    };
    // The parts of the client area (at `scale`, drawn at x, y) that differ from the frame drawn
    // last, merged into a few rectangles, and how to draw them. Either way the form as it
    // stands now becomes the frame drawn last.
    // `look` is the form's as it stands, taken once for the frame.
    Redraw changes(const Form& form, const FormLook& look, int scale, int x, int y,
                   std::vector<SDL_Rect>& out);
    // The picture was lost or redrawn whole: the next frame compares with the form as it is.
    void forget() { form_ = nullptr; }

private:
    struct Drawn {
        uint64_t look;
        SDL_Rect area;
    };
    void remember(const Form& form, const FormLook& look, int scale, int x, int y);

    const Form* form_ = nullptr;
    uint64_t serial_ = 0;
    uint64_t own_look_ = 0;
    int scale_ = 0, x_ = 0, y_ = 0;
    int since_whole_ = 0;
    std::vector<Drawn> controls_;
};

// Draws into a target that still holds the previous frame: only the changed parts, or all of
// it when `whole` or when the tracker says so. Returns false when any pixel of the client area
// may differ from the frame before; otherwise `changed` holds the only parts that do, which is
// all a display needs to be sent.
bool draw_form_changes(SDL_Renderer* renderer, FormRenderer& view, DamageTracker& damage,
                       const Form& form, const FormLook& look, int scale, int x, int y, bool whole,
                       std::vector<SDL_Rect>& changed);

}  // namespace zor
