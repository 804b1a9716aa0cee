#include "platform/sdl/draw/frame_presenter.h"

#include "platform/forms/core_step.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/sdl/text/sdl_fonts.h"
#include "platform/sdl/window/presenter.h"

namespace zor {

FramePresenter::FramePresenter(SDL_Renderer* renderer, FontLibrary& fonts, Presenter* surface)
    : renderer_(renderer), fonts_(fonts), view_(renderer, fonts), surface_(surface) {}

MessageBoxButtonPlaces FramePresenter::lay_out_box(const MessageBoxRequest& request, int w, int h) {
    box_view_ = layout_message_box(request, fonts_, w, h);
    MessageBoxButtonPlaces places;
    for (int i = 0; i < 2; ++i) {
        const SDL_Rect& r = box_view_->buttons[i];
        places.buttons[i] = {r.x, r.y, r.w, r.h};
    }
    return places;
}

void FramePresenter::present(const CoreStep& step, Form* form, bool whole) {
    // A waiting box holds the keyboard: only its own focus shows, so the screen under it is
    // drawn whole without its ring when the box comes and with it when the box goes.
    const bool box_shown = step.message_box() && box_view_;
    if (box_shown != box_shown_) {
        whole = true;
        view_.show_focus(!box_shown);
        box_shown_ = box_shown;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Placement p = step.placement_in(ow, oh);
    if (whole) {
        // The form covers the whole window unless it is letterboxed or the window came out
        // larger than asked: only then is the window cleared first.
        if (!form || p.x > 0 || p.y > 0 || ow > px_ceil(form->ScaleWidth, p.scale) ||
            oh > px_ceil(form->ScaleHeight, p.scale)) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
    }
    bool everything = whole || !form;
    if (form)
        everything |= !draw_form_changes(renderer_, view_, damage_, *form, step.look(), p.scale,
                                         p.x, p.y, whole, changed_);
    if (const MessageBoxInput* box = step.message_box(); box && box_view_) {
        box_view_->focused = box->focused();
        box_view_->pressed = box->pressed();
        view_.draw_message_box(*box_view_, p.scale, p.x, p.y);
        damage_.forget();  // the box covers part of the form until the next whole frame
        everything = true;
    }
    if (surface_)
        surface_->present(everything, changed_);
    else
        SDL_RenderPresent(renderer_);
    ++frames_;
}

}  // namespace zor
