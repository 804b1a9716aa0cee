/*
 * Draws forms and message boxes through SDL, and works out which pixels a control can touch.
 * draw_form clips to the part the caller wants changed, finds the topmost control that hides
 * everything below it, and draws from there upwards, each control inside its own clip. Layout uses
 * full rectangles and only the clip is cut down, so a partial redraw matches a full one. A
 * draw_form call that starts a new frame also opens and closes that frame in the picture and text
 * caches; message boxes use those caches without counting one.
 */
#include "platform/sdl/draw/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/twips.h"
#include "platform/os/freed_memory.h"
#include "platform/sdl/draw/draw_primitives.h"
#include "platform/sdl/draw/widgets.h"

namespace zor {
namespace {

// Left and Top are relative to the parent, so they are summed up the chain and rounded once. Both
// edges are floored, not the width: a left of 10.6 pixels and a width of 10.6 give edges 10 and
// 21, and a neighbour starting at 21.2 begins at 21, with no gap.
SDL_Rect control_rect(const Control& c, int scale, int ox, int oy) {
    double left = 0, top = 0;
    for (const Control* p = &c; p; p = p->parent) {
        left += p->Left;
        top += p->Top;
    }
    const int x0 = floor_px(left, scale), x1 = floor_px(left + c.Width, scale);
    const int y0 = floor_px(top, scale), y1 = floor_px(top + c.Height, scale);
    return {ox + x0, oy + y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Controls that fill their whole area before drawing anything on it.
bool paints_whole_area(const Control& c) {
    switch (c.kind) {
        case ControlKind::Box:
        case ControlKind::Button:
        case ControlKind::TextBox:
            return true;
        case ControlKind::Label:
        case ControlKind::OptionButton:
        case ControlKind::CheckBox:
            return !c.transparent;
        case ControlKind::Shape:
            return c.filled;
        case ControlKind::Picture:
            return false;
    }
    return false;
}

// Where a picture control puts its picture: stretched over its rectangle or at its own size.
SDL_Rect picture_place(const Control& c, const SDL_Rect& rect, int scale) {
    return c.stretch
               ? rect
               : SDL_Rect{rect.x, rect.y, c.picture->width * scale, c.picture->height * scale};
}

// The columns (or rows) [from, to) of a picture `size` long, drawn `out` long: the span of
// the destination they can reach. A whole multiple maps exactly; any other scale a pixel
// wider each way, as scalers round differently.
void reached_span(int from, int to, int size, int out, int& first, int& end) {
    if (out % size == 0) {
        first = from * (out / size);
        end = to * (out / size);
        return;
    }
    // Size 10 drawn 25 long: columns 2 to 4 land on 5 to 10 and are widened to 4 to 11, held
    // within the output. The products are 64-bit so that large sizes do not overflow.
    first = std::max(0, static_cast<int>(int64_t{from} * out / size) - 1);
    end = std::min(out, static_cast<int>((int64_t{to} * out + size - 1) / size) + 1);
}

// The part of `place` that drawing the picture there can change.
SDL_Rect opaque_part(const Picture& given, const SDL_Rect& place) {
    const Picture& p = shown_at(given, place.w, place.h);
    if (!p.opaque || p.width <= 0 || p.height <= 0) return place;
    const PixelBox& box = *p.opaque;
    // An empty box means no pixel to draw; a picture with no box at all counts as changing its
    // whole place.
    if (box.w <= 0 || box.h <= 0) return {place.x, place.y, 0, 0};
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    reached_span(box.x, box.x + box.w, p.width, place.w, x0, x1);
    reached_span(box.y, box.y + box.h, p.height, place.h, y0, y1);
    return {place.x + x0, place.y + y0, x1 - x0, y1 - y0};
}

bool shown(const Control& c) {
    for (const Control* p = &c; p; p = p->parent)
        if (!p->Visible) return false;
    return true;
}

}  // namespace

// The class declares direct_ before pictures_ and text_, so it is built before they are handed it
// and outlives them; keep that order.
FormRenderer::FormRenderer(SDL_Renderer* renderer, FontLibrary& fonts, bool recolour_text)
    : renderer_(renderer),
      direct_(renderer),
      pictures_(renderer, direct_),
      text_(renderer, direct_, fonts, recolour_text) {}

FormRenderer::~FormRenderer() = default;

void FormRenderer::draw_lines(const Form& form, int scale, int x, int y) {
    // Bresenham on the pixels of scale 1, each pixel a scale x scale square: the drawing looks
    // the same at every scale.
    const double limit_w = px_exact(form.ScaleWidth) + 2, limit_h = px_exact(form.ScaleHeight) + 2;
    static std::vector<SDL_Rect> cells;  // kept, so that a frame allocates nothing
    cells.clear();
    for (const DrawnLine& line : form.drawing()) {
        double x1 = px_exact(line.x1), y1 = px_exact(line.y1), x2 = px_exact(line.x2),
               y2 = px_exact(line.y2);
        // Liang-Barsky against the client area (plus a margin), so a far-off end costs nothing.
        double t0 = 0, t1 = 1;
        const double dx = x2 - x1, dy = y2 - y1;
        const double p[4] = {-dx, dx, -dy, dy};
        // Distances to the edges at -2 and at the limits; p below 0 means the line enters across
        // that edge, above 0 that it leaves. From x -102 to 98, p is -200 and q is -100, so t0
        // becomes 0.5 and the line starts at x -2. A p of 0 is a line parallel to the edge, which
        // cannot be divided by and is only tested for its side.
        const double q[4] = {x1 + 2, limit_w - x1, y1 + 2, limit_h - y1};
        bool outside = false;
        for (int i = 0; i < 4 && !outside; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) outside = true;
            } else {
                const double t = q[i] / p[i];
                if (p[i] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                if (t0 > t1) outside = true;
            }
        }
        if (outside) continue;
        // Floored, as a bare cast would round -0.5 up to 0 and bend lines at the left and top
        // edges.
        int ax = static_cast<int>(std::floor(x1 + t0 * dx)),
            ay = static_cast<int>(std::floor(y1 + t0 * dy));
        const int bx = static_cast<int>(std::floor(x1 + t1 * dx));
        const int by = static_cast<int>(std::floor(y1 + t1 * dy));
        const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        const int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay);
        // The error term decides which axis steps. From (0,0) to (3,1) it starts at 3 - 1 = 2 and
        // the cells are (0,0), (1,0), (2,1), (3,1). The end is tested after a cell is added, so a
        // line of no length still gives one.
        int err = ddx + ddy;
        cells.clear();
        for (;;) {
            cells.push_back({x + ax * scale, y + ay * scale, scale, scale});
            if (ax == bx && ay == by) break;
            const int e2 = 2 * err;
            if (e2 >= ddy) {
                err += ddy;
                ax += sx;
            }
            if (e2 <= ddx) {
                err += ddx;
                ay += sy;
            }
        }
        set_colour(renderer_, line.color);
        fill_rects(renderer_, cells);
    }
}

// Expects the renderer's clip to be set already: a picture at its own size may be larger than
// rect, and only that clip keeps it inside the control.
void FormRenderer::draw_control(const Control& c, const SDL_Rect& rect, const SDL_Rect& clip,
                                int scale, bool focused) {
    const int u = scale;
    switch (c.kind) {
        case ControlKind::Picture: {
            if (!c.picture) break;
            pictures_.draw(*c.picture, picture_place(c, rect, scale));
            break;
        }
        case ControlKind::Label:
            draw_label(renderer_, text_, c, rect, scale);
            break;
        case ControlKind::Shape: {
            if (c.filled) fill(renderer_, rect, c.FillColor);
            if (c.BorderWidth > 0) frame(renderer_, rect, c.BorderWidth * u, c.BorderColor);
            break;
        }
        case ControlKind::Box: {
            fill(renderer_, rect, c.BackColor);
            if (c.border) frame(renderer_, rect, u, kBlack);
            break;
        }
        case ControlKind::Button:
            draw_button(renderer_, text_, rect, c.font, c.Caption, c.BackColor, c.ForeColor,
                        c.Enabled, c.pressed, focused, scale);
            break;
        case ControlKind::OptionButton:
        case ControlKind::CheckBox:
            draw_choice(renderer_, text_, c, rect, clip, scale, focused);
            break;
        case ControlKind::TextBox:
            draw_text_box(renderer_, text_, c, rect, scale, focused);
            break;
    }
}

SDL_Rect drawn_area(const Form& form, const Control& c, int scale, int x, int y) {
    scale = std::max(1, scale);
    const SDL_Rect nothing{x, y, 0, 0};
    if (!shown(c)) return nothing;
    const SDL_Rect client{x, y, ceil_px(form.ScaleWidth, scale), ceil_px(form.ScaleHeight, scale)};
    SDL_Rect clip = intersect(client, control_rect(c, scale, x, y));
    for (const Control* p = c.parent; p && !empty(clip); p = p->parent)
        clip = intersect(clip, control_rect(*p, scale, x, y));
    return empty(clip) ? nothing : clip;
}

SDL_Rect seen_area(const Form& form, const Control& c, int scale, int x, int y) {
    SDL_Rect area = drawn_area(form, c, scale, x, y);
    if (c.kind != ControlKind::Picture || empty(area)) return area;
    if (!c.picture) return {area.x, area.y, 0, 0};
    scale = std::max(1, scale);
    // The place comes from the uncut rectangle, since a stretched picture scales to the whole
    // control even where a box hides part of it.
    const SDL_Rect part =
        opaque_part(*c.picture, picture_place(c, control_rect(c, scale, x, y), scale));
    return intersect(area, part);
}

void FormRenderer::draw_form(const Form& form, int scale, int x, int y, bool more_of_the_frame) {
    // The first screen has no other before it to let go of.
    const bool new_screen = !more_of_the_frame && last_form_ && &form != last_form_;
    // new_screen had to be worked out before last_form_ changes here. The pointer is only
    // compared, never followed, so the earlier form need not still exist.
    if (!more_of_the_frame) {
        last_form_ = &form;
        pictures_.begin_frame();
        text_.begin_frame();
    }
    scale = std::max(1, scale);
    ClipGuard guard(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The caller's clip may be one changed part of the window: every control is laid out as on
    // a whole frame and only drawn within it, so the pixels come out the same.
    const SDL_Rect client =
        guard.within({x, y, ceil_px(form.ScaleWidth, scale), ceil_px(form.ScaleHeight, scale)});
    if (!empty(client)) {
        SDL_RenderSetClipRect(renderer_, &client);
        // What lies under a control that paints every pixel of its area is never seen: a
        // changed part inside a box starts at the box.
        const auto& controls = form.controls();
        // One past the covering control's index, so that 0 can mean none was found. With a
        // covering box at index 2 this becomes 3, and is stepped back to 2 before drawing, as the
        // box itself must be drawn too.
        size_t first = 0;
        for (size_t i = controls.size(); i-- > 0;) {
            if (!paints_whole_area(*controls[i])) continue;
            const SDL_Rect own = drawn_area(form, *controls[i], scale, x, y);
            SDL_Rect both{};
            // The overlap equals client only if the control covers all of it; a single column left
            // out would still need what lies below. Hidden controls have an empty area and never
            // match.
            if (SDL_IntersectRect(&own, &client, &both) && SDL_RectEquals(&both, &client)) {
                first = i + 1;
                break;
            }
        }
        if (first == 0) {
            if (direct_.available())
                direct_.fill(client, form.BackColor);
            else
                fill(renderer_, client, form.BackColor);
            draw_lines(form, scale, x, y);
        } else {
            --first;
        }
        for (size_t i = first; i < controls.size(); ++i) {
            const Control* c = controls[i];
            const SDL_Rect own = drawn_area(form, *c, scale, x, y);
            const SDL_Rect clip = intersect(client, own);
            if (empty(clip)) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            // The whole drawn area goes along, not the part cut to client, so that a focus ring
            // trimmed by it has the same rectangle in a partial redraw.
            draw_control(*c, control_rect(*c, scale, x, y), own, scale,
                         show_focus_ && form.focused() == c);
        }
    }
    // Outside the test for an empty client, so each begin_frame gets its end_frame even when
    // nothing was drawn.
    if (!more_of_the_frame) {
        pictures_.end_frame();
        text_.end_frame();
    }
    if (new_screen) {
        // What the last screen showed is not shown again soon; its pages go back to the system.
        pictures_.keep_only_this_frame();
        text_.keep_only_this_frame();
        // Last, once both caches have let their textures go, or there would be less to give back.
        release_freed_memory();
    }
}

using namespace message_box;

// The view is laid out at scale 1 from the box's own origin: at scale 2 and (5, 5), a rectangle
// {10, 20, 200, 90} becomes {25, 45, 400, 180}.
void FormRenderer::draw_message_box(const MessageBoxView& view, int scale, int x, int y) {
    scale = std::max(1, scale);
    const int u = scale;
    ClipGuard guard(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    auto scaled = [&](const SDL_Rect& r) {
        return SDL_Rect{x + r.x * u, y + r.y * u, r.w * u, r.h * u};
    };
    const SDL_Rect box = scaled(view.box);
    const SDL_Rect visible = guard.within(box);
    if (empty(visible)) return;
    SDL_RenderSetClipRect(renderer_, &visible);
    fill(renderer_, box, kFace);
    edge(renderer_, box, u, kLight, kBlack);
    edge(renderer_, inset(box, u), u, kWhite, kShadow);

    const SDL_Rect title{box.x + kBoxFrame * u, box.y + kBoxFrame * u, box.w - 2 * kBoxFrame * u,
                         kTitleHeight * u};
    fill(renderer_, title, kNavy);
    TextLook title_look;
    title_look.color = kWhite;
    title_look.background = kNavy;
    title_look.wrap = false;
    title_look.centre_vertically = true;
    text_.draw(kTitleFont, scale, view.request.title, title_look,
               {title.x + 2 * u, title.y, title.w - 4 * u, title.h}, title);

    const bool icon = view.request.icon == MessageBoxIcon::Question;
    const int content_top = box.y + kContentTop * u;
    if (icon) {
        pictures_.draw(question_icon(), {box.x + (kBoxFrame + kMargin) * u, content_top,
                                         kIconSize * u, kIconSize * u});
    }
    const int text_left = box.x + text_left_in_box(view.request) * u;
    const SDL_Rect text_area{text_left, content_top,
                             box.x + box.w - (kMargin + kBoxFrame) * u - text_left,
                             (icon ? kIconSize : 0) * u};
    // One line beside the icon sits at its middle; a taller text starts at its top.
    TextLook look;
    look.color = kBlack;
    look.background = kFace;
    const TextBlock* block = text_.block(kMessageFont, scale, view.request.text, look, text_area.w);
    // The text is laid out first because its height decides this: beside a 64-pixel icon a
    // 26-pixel block is centred and an 80-pixel one starts at the top. No block leaves it at the
    // top as well.
    look.centre_vertically = icon && block && block->h < text_area.h;
    text_.draw(kMessageFont, scale, view.request.text, look, text_area, inset(box, kBoxFrame * u));

    // Stops at two buttons whatever the count says; a pressed or focused value that matches
    // neither index marks none.
    for (int i = 0; i < view.button_count && i < 2; ++i)
        draw_button(renderer_, text_, scaled(view.buttons[i]), kMessageFont, button_caption(i),
                    kFace, kBlack, true, view.pressed == i, view.focused == i, scale);
}

}  // namespace zor
