#include "platform/sdl/draw/widgets.h"

#include <vector>

#include "platform/sdl/draw/draw_primitives.h"

namespace zor {
namespace {

// Rings of the radio circle: the outer and inner ring take the 3D colours by the side of the
// diagonal they fall on.
const char* const kRadio[] = {
    "....OOOO....", "..OOIIIIOO..", ".OIIFFFFIIO.", ".OIFFFFFFIO.", "OIFFFFFFFFIO", "OIFFFFFFFFIO",
    "OIFFFFFFFFIO", "OIFFFFFFFFIO", ".OIFFFFFFIO.", ".OIIFFFFIIO.", "..OOIIIIOO..", "....OOOO....",
};
const char* const kRadioDot[] = {"....", ".XX.", "XXXX", "XXXX", ".XX."};
const char* const kTick[] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
constexpr int kRadioSize = 12;
constexpr int kCheckSize = 13;

}  // namespace

void draw_button(SDL_Renderer* renderer, TextPainter& text, const SDL_Rect& rect, const Font& font,
                 const std::string& caption, Color face, Color fore, bool enabled, bool pressed,
                 bool focused, int scale) {
    const int u = scale;
    fill(renderer, rect, face);
    SDL_Rect r = rect;
    if (focused) {
        frame(renderer, r, u, kBlack);
        r = inset(r, u);
    }
    if (pressed) {
        edge(renderer, r, u, kBlack, kWhite);
        edge(renderer, inset(r, u), u, kShadow, face);
    } else {
        edge(renderer, r, u, kWhite, kBlack);
        edge(renderer, inset(r, u), u, face, kShadow);
    }
    // The focus ring runs just inside the bevel; the caption's glyphs stay inside it, focused
    // or not, so that focus never moves or crosses them. The gap between them grows with the
    // scale; at scale 1 a pixel more would leave the short buttons' captions unreadable, so
    // there the ring breaks where the glyphs come next to it.
    const SDL_Rect ring = inset(rect, 3 * u);
    SDL_Rect text_area = inset(rect, 4 * u);
    SDL_Rect ink_area = inset(ring, u + u / 2);
    if (pressed) {
        text_area.x += u;
        text_area.y += u;
        ink_area.x += u;
        ink_area.y += u;
    }
    TextLook look;
    look.color = fore;
    look.background = face;
    look.alignment = Alignment::Center;
    look.centre_vertically = true;
    look.greyed = !enabled;
    const SDL_Rect ink =
        text.draw_fitted(font, scale, caption, look, text_area, ink_area, inset(r, 2 * u));
    if (focused) dotted(renderer, ring, u, kBlack, ink);
}

void draw_choice(SDL_Renderer* renderer, TextPainter& painter, const Control& c,
                 const SDL_Rect& rect, const SDL_Rect& clip, int scale, bool focused) {
    const int u = scale;
    if (!c.transparent) fill(renderer, rect, c.BackColor);
    const bool radio = c.kind == ControlKind::OptionButton;
    const int size = (radio ? kRadioSize : kCheckSize) * u;
    const int bx = rect.x, by = rect.y + (rect.h - size) / 2;
    const Color field = c.Enabled ? kWhite : kFace;
    if (radio) {
        static std::vector<SDL_Rect> cells[5];  // kept, so that a frame allocates nothing
        for (auto& ring : cells) ring.clear();
        for (int row = 0; row < kRadioSize; ++row)
            for (int col = 0; col < kRadioSize; ++col) {
                const char k = kRadio[row][col];
                if (k == '.') continue;
                const bool top_left = row + col < kRadioSize - 1;
                const int which = k == 'F' ? 4 : k == 'O' ? (top_left ? 0 : 1) : (top_left ? 2 : 3);
                cells[which].push_back({bx + col * u, by + row * u, u, u});
            }
        const Color colours[5] = {kShadow, kWhite, kBlack, kLight, field};
        for (int i = 0; i < 5; ++i) {
            set_colour(renderer, colours[i]);
            fill_rects(renderer, cells[i]);
        }
        if (c.Value == 1) {
            draw_bitmap(renderer, kRadioDot, 5, bx + 4 * u, by + 3 * u, u,
                        c.Enabled ? kBlack : kShadow);
        }
    } else {
        const SDL_Rect box{bx, by, size, size};
        edge(renderer, box, u, kShadow, kWhite);
        edge(renderer, inset(box, u), u, kBlack, kLight);
        fill(renderer, inset(box, 2 * u), field);
        if (c.Value == 1) {
            draw_bitmap(renderer, kTick, 7, bx + 3 * u, by + 3 * u, u,
                        c.Enabled ? kBlack : kShadow);
        }
    }
    const int text_left = size + 4 * u;
    const SDL_Rect area{rect.x + text_left, rect.y, rect.w - text_left, rect.h};
    TextLook look;
    look.color = c.ForeColor;
    look.background = c.transparent ? -1 : c.BackColor;
    look.centre_vertically = true;
    look.greyed = !c.Enabled;
    SDL_Rect ink{};
    painter.draw(c.font, scale, c.Caption, look, area, area, &ink);
    if (focused && !empty(ink)) {
        // Round the glyphs, a clear pixel of the scale away from them on every side.
        const SDL_Rect around = inset(ink, -2 * u);
        const SDL_Rect shown_part = intersect(around, clip);
        dotted(renderer, shown_part, u, kBlack);
    }
}

void draw_label(SDL_Renderer* renderer, TextPainter& text, const Control& c, const SDL_Rect& rect,
                int scale) {
    const int u = scale;
    if (!c.transparent) fill(renderer, rect, c.BackColor);
    SDL_Rect area = rect;
    if (c.border) {
        edge(renderer, rect, u, kShadow, kWhite);
        area = inset(rect, u);
    }
    TextLook look;
    look.color = c.ForeColor;
    look.background = c.transparent ? -1 : c.BackColor;
    look.alignment = c.alignment;
    look.greyed = !c.Enabled;
    text.draw(c.font, scale, c.Caption, look, area, area);
}

void draw_text_box(SDL_Renderer* renderer, TextPainter& text, const Control& c,
                   const SDL_Rect& rect, int scale, bool focused) {
    const int u = scale;
    fill(renderer, rect, c.BackColor);
    edge(renderer, rect, u, kShadow, kWhite);
    edge(renderer, inset(rect, u), u, kBlack, kLight);
    TextLook look;
    look.color = c.ForeColor;
    look.background = c.BackColor;
    look.greyed = !c.Enabled;
    text.draw(c.font, scale, c.Caption, look, inset(rect, 3 * u), inset(rect, 2 * u));
    // Focused, a ring just inside the sunken edge, as a list shows it has the keyboard.
    if (focused) dotted(renderer, inset(rect, 2 * u), u, kBlack);
}

}  // namespace zor
