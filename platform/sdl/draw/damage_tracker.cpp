/*
 * Decides how much of a form to redraw by comparing each control's look and area with those stored
 * at the last frame. `changes` collects the old and new rectangles of what differs, merges them
 * and picks All, Whole or Parts; `draw_form_changes` acts on that, drawing once in full or once
 * per rectangle under a clip. The stored frame is updated during the comparison, so a caller must
 * really draw each result before asking again.
 */
#include "platform/sdl/draw/damage_tracker.h"

#include <algorithm>

#include "platform/forms/appearance_hash.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/sdl_renderer.h"

namespace zor {
namespace {

// Beyond these, one redraw of the whole is as cheap as the pieces (each piece is one pass over
// the controls, about a microsecond when it draws nothing).
constexpr size_t kMaxRects = 32;
constexpr double kMaxShare = 0.6;
// Now and then a whole frame, so that every texture on screen counts as used and the
// renderer's caches never drop what is still shown.
constexpr int kWholeFrameEvery = 64;

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect bounding(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// Overlapping rectangles become their bounding box until none overlap.
void merge(std::vector<SDL_Rect>& rects) {
    // Each merge starts the search again, as the grown box may reach rectangles already passed:
    // spans 0-10, 20-30 and 5-25 in one row first give 0-25 and 20-30, then 0-30.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    rects[i] = bounding(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
}

}  // namespace

void DamageTracker::remember(const Form& form, const FormLook& look, int scale, int x, int y) {
    form_ = &form;
    serial_ = form.serial();
    own_look_ = look.own;
    scale_ = scale;
    x_ = x;
    y_ = y;
    controls_.resize(form.controls().size());
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = *form.controls()[i];
        controls_[i] = {look.controls[i], seen_area(form, c, scale, x, y)};
    }
}

DamageTracker::Redraw DamageTracker::changes(const Form& form, const FormLook& look, int scale,
                                             int x, int y, std::vector<SDL_Rect>& out) {
    out.clear();
    const bool same_frame = form_ == &form && serial_ == form.serial() && scale_ == scale &&
                            x_ == x && y_ == y && controls_.size() == form.controls().size() &&
                            look.controls.size() == controls_.size() && own_look_ == look.own;
    // Nothing stored is comparable, so `out` stays empty and the caller has to treat the whole
    // client area as changed.
    if (!same_frame) {
        remember(form, look, scale, x, y);
        since_whole_ = 0;
        return Redraw::All;
    }
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = *form.controls()[i];
        const Drawn now{look.controls[i], seen_area(form, c, scale, x, y)};
        Drawn& before = controls_[i];
        if (now.look == before.look && SDL_RectEquals(&now.area, &before.area)) continue;
        // The old place must be redrawn too, or a moved control would leave its former image
        // behind; an empty area, before or after, adds nothing.
        if (!empty(before.area)) out.push_back(before.area);
        if (!empty(now.area)) out.push_back(now.area);
        before = now;
    }
    merge(out);
    if (out.size() > kMaxRects) {
        for (size_t i = 1; i < out.size(); ++i) out[0] = bounding(out[0], out[i]);
        out.resize(1);
    }
    if (++since_whole_ >= kWholeFrameEvery) {
        since_whole_ = 0;
        return Redraw::Whole;
    }
    double area = 0;
    for (const SDL_Rect& r : out) area += static_cast<double>(r.w) * r.h;
    const double client =
        std::max(1.0, px_ceil(form.ScaleWidth, scale) * px_ceil(form.ScaleHeight, scale));
    // The merged rectangles do not overlap, so no pixel counts twice. For a client of 100 by 100
    // pixels, up to 6000 changed pixels go as parts; no change at all also gives Parts, with
    // nothing to draw.
    return area <= kMaxShare * client ? Redraw::Parts : Redraw::Whole;
}

bool draw_form_changes(SDL_Renderer* renderer, FormRenderer& view, DamageTracker& damage,
                       const Form& form, const FormLook& look, int scale, int x, int y, bool whole,
                       std::vector<SDL_Rect>& changed) {
    // Forgetting clears the form pointer, so `changes` answers All and the result is false.
    if (whole) damage.forget();
    switch (damage.changes(form, look, scale, x, y, changed)) {
        case DamageTracker::Redraw::All:
            view.draw_form(form, scale, x, y);
            return false;
        case DamageTracker::Redraw::Whole:
            view.draw_form(form, scale, x, y);
            return true;
        case DamageTracker::Redraw::Parts:
            break;
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        SDL_RenderSetClipRect(renderer, &changed[i]);
        view.draw_form(form, scale, x, y, i > 0);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
}

}  // namespace zor
