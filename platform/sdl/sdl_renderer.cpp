/*
 * Draws forms, their controls and message boxes through an SDL renderer, turning layout positions
 * into window pixels. draw_form walks the controls in list order, clips each to its visible area
 * and passes it to draw_control, which builds it from fills, edges, pictures and text. Textures
 * for pictures, scaled pictures and blocks of text are kept in three caches that share the frame
 * counter draw_form advances and evict_unused reads. A message box is first measured by
 * layout_message_box at scale 1, and draw_message_box then multiplies that layout. The renderer's
 * clip and draw colour are shared state, and some helpers keep static buffers, so drawing belongs
 * on one thread.
 */
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/twips.h"

namespace zor {
namespace {

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kShadow = RGB(128, 128, 128);
constexpr Color kLight = RGB(192, 192, 192);
constexpr Color kFace = RGB(192, 192, 192);
constexpr Color kNavy = RGB(0, 0, 128);

// Unused cached textures go after this many frames, so released pictures do not pile up.
constexpr uint64_t kEvictAfterFrames = 600;
// The age is tested only on these frames: a texture last used in frame 0 survives the sweep at
// 600, since 600 is not more than the limit, and goes at 660.
constexpr uint64_t kSweepEveryFrames = 60;

// Pixels from twips, clamped so absurd positions cannot overflow an int.
int floor_px(double twips, int scale) {
    // The bound of 1e8 leaves room in an int for the window offset that callers add and for the
    // difference of two clamped edges.
    const double v = px_floor(twips, scale);
    return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

int ceil_px(double twips, int scale) {
    // This one is used for sizes, so a negative value becomes 0 and gives an empty area.
    const double v = px_ceil(twips, scale);
    return static_cast<int>(std::clamp(v, 0.0, 1e6));
}

// Adds up the positions along the parent chain, since each is relative to the parent. Both edges
// are rounded and the width is their difference, so a control that begins where another ends
// shares its pixel edge, with no gap or overlap between them.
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
    // draw_form skips everything beneath a control for which this is true, so the answer must
    // agree with draw_control: a kind that leaves even one pixel of its area unpainted has to
    // return false. A picture does, as it may have transparent pixels or be smaller than its
    // control.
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

// A hidden parent hides everything inside it, whatever the child's own flag says.
bool shown(const Control& c) {
    for (const Control* p = &c; p; p = p->parent)
        if (!p->Visible) return false;
    return true;
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    // Without an overlap the result keeps the corner of `a` with zero size, which empty()
    // recognises.
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

SDL_Rect inset(const SDL_Rect& r, int d) {
    // A small rectangle can come out with a negative size, for example 3 wide inset by 2 gives -1;
    // fill, edge and dotted treat that as empty and draw nothing.
    return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

void set_colour(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(red_of(c)), static_cast<Uint8>(green_of(c)),
                           static_cast<Uint8>(blue_of(c)), 255);
}

// SDL_RenderFillRects copies its list as float rectangles, on the stack only below 128 bytes
// (SDL_small_alloc), so longer lists go in batches of 7 and a frame allocates nothing.
void fill_rects(SDL_Renderer* r, const std::vector<SDL_Rect>& rects) {
    // A float rectangle takes 16 bytes, so 7 of them need 112 and stay below the limit, while 8
    // would reach 128.
    constexpr size_t kOnStack = 7;
    for (size_t at = 0; at < rects.size(); at += kOnStack)
        SDL_RenderFillRects(r, rects.data() + at,
                            static_cast<int>(std::min(kOnStack, rects.size() - at)));
}

void fill(SDL_Renderer* r, const SDL_Rect& rect, Color c) {
    if (empty(rect)) return;
    set_colour(r, c);
    SDL_RenderFillRect(r, &rect);
}

// One ring of a 3D edge, `u` pixels thick: the top-left colour owns the shared corners.
void edge(SDL_Renderer* r, const SDL_Rect& rect, int u, Color top_left, Color bottom_right) {
    if (empty(rect)) return;
    // The top and left strips stop `u` short, so the top-right and bottom-left corners take the
    // bottom-right colour. On a 10 x 10 square with `u` 1 the top strip is 9 wide and the bottom
    // one 10.
    fill(r, {rect.x, rect.y, rect.w - u, u}, top_left);
    fill(r, {rect.x, rect.y, u, rect.h - u}, top_left);
    fill(r, {rect.x, rect.y + rect.h - u, rect.w, u}, bottom_right);
    fill(r, {rect.x + rect.w - u, rect.y, u, rect.h}, bottom_right);
}

void frame(SDL_Renderer* r, const SDL_Rect& rect, int u, Color c) {
    edge(r, rect, u, c, c);
}

void dotted(SDL_Renderer* r, const SDL_Rect& rect, int u, Color c) {
    if (empty(rect)) return;
    static std::vector<SDL_Rect> dots;  // kept, so that a frame allocates nothing
    dots.clear();
    // A step of 2u leaves a gap as wide as each dot. The pattern counts from the rectangle's own
    // corner, so moving that corner shifts the dots.
    for (int x = rect.x; x < rect.x + rect.w; x += 2 * u) {
        dots.push_back({x, rect.y, u, u});
        dots.push_back({x, rect.y + rect.h - u, u, u});
    }
    for (int y = rect.y; y < rect.y + rect.h; y += 2 * u) {
        dots.push_back({rect.x, y, u, u});
        dots.push_back({rect.x + rect.w - u, y, u, u});
    }
    set_colour(r, c);
    fill_rects(r, dots);
}

// Small pixel art for the widgets: each 'X' a u x u square.
void draw_bitmap(SDL_Renderer* r, const char* const* rows, int count, int x, int y, int u,
                 Color colour) {
    // Each row ends at its terminating zero, but nothing marks the last row, so `count` must not
    // exceed the length of the array.
    static std::vector<SDL_Rect> cells;  // kept, so that a frame allocates nothing
    cells.clear();
    for (int row = 0; row < count; ++row)
        for (int col = 0; rows[row][col]; ++col)
            if (rows[row][col] == 'X') cells.push_back({x + col * u, y + row * u, u, u});
    set_colour(r, colour);
    fill_rects(r, cells);
}

// Rings of the radio circle: the outer and inner ring take the 3D colours by the side of the
// diagonal they fall on.
const char* const kRadio[] = {
    "....OOOO....", "..OOIIIIOO..", ".OIIFFFFIIO.", ".OIFFFFFFIO.", "OIFFFFFFFFIO", "OIFFFFFFFFIO",
    "OIFFFFFFFFIO", "OIFFFFFFFFIO", ".OIFFFFFFIO.", ".OIIFFFFIIO.", "..OOIIIIOO..", "....OOOO....",
};
// Four columns wide and placed at column 4 of the 12-pixel circle, which leaves 4 on either side.
// The blank first row pushes the visible part down by one.
const char* const kRadioDot[] = {"....", ".XX.", "XXXX", "XXXX", ".XX."};
const char* const kTick[] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
// draw_choice indexes kRadio with this in both directions, so it must equal the number of rows and
// the length of each row.
constexpr int kRadioSize = 12;
// Two edge rings on each side leave a field of 9, and the 7-pixel tick drawn at offset 3 keeps one
// pixel free all round.
constexpr int kCheckSize = 13;

// Byte offset just past `count` code points of UTF-8.
size_t utf8_offset(const std::string& s, int count) {
    // Each step takes one lead byte and then its continuation bytes, those of the form 10xxxxxx,
    // so a cut never splits a character. A hiragana letter followed by a Latin one gives 3 for a
    // count of 1. A count beyond the end stops at the end.
    size_t at = 0;
    for (int i = 0; i < count && at < s.size(); ++i) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// True for ASCII above the space. The bytes of Japanese characters are 0x80 and up, so they never
// count as part of a Latin word and may be parted anywhere.
bool word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x80;
}

// Breaks one line to the width: between any two characters of Japanese text, at a space
// inside Latin words when there is one.
void wrap_line(TTF_Font* font, std::string rest, int width, std::vector<std::string>& out) {
    while (!rest.empty()) {
        int extent = 0, count = 0;
        // A width of 0 or less means no wrapping. A failed measurement also keeps the rest on one
        // line, so no text is lost.
        if (width <= 0 || TTF_MeasureUTF8(font, rest.c_str(), width, &extent, &count) != 0) {
            out.push_back(rest);
            return;
        }
        // SDL_ttf counts the characters that fit, while the string is cut by bytes, hence the
        // conversion.
        size_t cut = utf8_offset(rest, count);
        if (cut >= rest.size()) {
            out.push_back(rest);
            return;
        }
        if (cut == 0) {
            // Not even the first character fits, so it is taken anyway; with a cut of 0 the string
            // would never shrink and the loop would not end.
            cut = utf8_offset(rest, 1);
        } else if (word_byte(rest[cut]) && word_byte(rest[cut - 1])) {
            // The cut falls inside a word, so it moves back to the last space. If 8 characters of
            // "hello world" fit, the cut goes from 8 to 5, giving "hello" and then "world". A
            // space at index 0 is refused because it would make an empty line, and a word with no
            // space before it is split where it stands.
            const size_t space = rest.rfind(' ', cut - 1);
            if (space != std::string::npos && space > 0) cut = space;
        }
        out.push_back(rest.substr(0, cut));
        // Spaces at the break are dropped, so the next line does not start indented. Those at the
        // very start of the text stay.
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest.erase(0, next);
    }
}

// Lines break at carriage return + line feed, or a lone line feed; a trailing break adds no
// line.
std::vector<std::string> layout_lines(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        // An empty line is kept as an entry of its own, because text_block places each line by its
        // index.
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.empty())
            lines.push_back(line);
        else
            wrap_line(font, line, width, lines);
        if (end == std::string::npos) break;
        // Carriage return plus line feed is skipped as one break, and a carriage return alone
        // counts as one too. "a", two such pairs and "b" give three lines, the middle one empty.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The size of text at scale 1, for laying out message boxes.
SDL_Point measure(const SizedFont* sized, const std::string& text, int width) {
    // Without a font the text has no size, and the message box falls back on its fixed measures.
    if (!sized) return {0, 0};
    TTF_Font* font = sized->use();
    const std::vector<std::string> lines = layout_lines(font, text, width);
    int w = 0;
    for (const std::string& line : lines) {
        int lw = 0, lh = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) == 0) w = std::max(w, lw);
    }
    // Empty lines add no width but do count in the height, with the same line step that text_block
    // uses.
    return {w, static_cast<int>(lines.size()) * TTF_FontHeight(font)};
}

// Saves the renderer's clip and puts it back at the end of the scope, early returns included. It
// must be created before the first change to the clip, or it would save the changed one.
class ClipGuard {
public:
    explicit ClipGuard(SDL_Renderer* r) : renderer_(r), enabled_(SDL_RenderIsClipEnabled(r)) {
        SDL_RenderGetClipRect(r, &rect_);
    }
    // A null rectangle turns clipping off. Setting the saved rectangle instead would leave
    // clipping on with an empty area where the caller had none.
    ~ClipGuard() { SDL_RenderSetClipRect(renderer_, enabled_ ? &rect_ : nullptr); }
    // What the caller had clipped to, so nothing is drawn outside it.
    SDL_Rect within(const SDL_Rect& r) const { return enabled_ ? intersect(r, rect_) : r; }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    SDL_Renderer* renderer_;
    // Kept beside the rectangle because SDL reports an empty one when clipping is off, and that
    // alone would not tell the two cases apart.
    bool enabled_;
    SDL_Rect rect_{};
};

// Message box metrics, in pixels at scale 1.
const Font kMessageFont{"ＭＳ Ｐゴシック", 9, false, false, false};
const Font kTitleFont{"ＭＳ Ｐゴシック", 9, true, false, false};
constexpr int kBoxFrame = 3;
constexpr int kTitleHeight = 18;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextSlack = 6;  // text measured at scale 1 may come out a little wider scaled up

// Used by both the layout and the drawing, so the measured and the drawn text start at the same
// place: 3 + 12 + 32 + 12 = 59 with the icon, 3 + 12 + 6 = 21 without.
int text_left_in_box(const MessageBoxRequest& r) {
    return kBoxFrame + kMargin + (r.icon == MessageBoxIcon::Question ? kIconSize + kMargin : 6);
}
constexpr int kContentTop = kBoxFrame + kTitleHeight + kMargin;

// The index is that of view.buttons: the first button is OK and the second cancels.
const char* button_caption(int i) {
    return i == 0 ? "OK" : "キャンセル";
}

// A white disc with a blue question mark.
const Picture& question_icon() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Its fixed id lets the texture caches find it again in each frame.
    static const PictureRef icon = [] {
        static const char* const mark[] = {
            ".XXXXX.", "XX...XX", "XX...XX", "....XX.", "...XX..",
            "...XX..", "...XX..", ".......", "...XX..", "...XX..",
        };
        std::vector<uint32_t> argb(kIconSize * kIconSize, 0);
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                // The centre 15.5 lies between the two middle pixels of the 32, so the disc is
                // symmetric. Pixels under 14.3 away are white, those up to 15.5 form a black rim,
                // and the rest keep the value 0 and stay transparent.
                const double d = std::hypot(x - 15.5, y - 15.5);
                uint32_t& px = argb[static_cast<size_t>(y) * kIconSize + x];
                if (d < 14.3)
                    px = 0xFFFFFFFFu;
                else if (d < 15.5)
                    px = 0xFF000000u;
            }
        // Each cell of the mark becomes 2 x 2 pixels, so 7 x 10 cells cover 14 x 20. Starting at
        // column 9 and row 6 leaves equal margins on opposite sides of the 32-pixel icon.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 7; ++col)
                if (mark[row][col] == 'X')
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            argb[static_cast<size_t>(6 + 2 * row + dy) * kIconSize + 9 + 2 * col +
                                 dx] = 0xFF0000FFu;
        return make_picture("question", kIconSize, kIconSize, std::move(argb));
    }();
    return *icon;
}

}  // namespace

// Works out the box and its buttons in client pixels at scale 1. The button rectangles are
// relative to the client area and not to the box, so draw_message_box can scale all of them in the
// same way.
MessageBoxView layout_message_box(const MessageBoxRequest& request, FontLibrary& fonts,
                                  int client_width_px, int client_height_px) {
    MessageBoxView view;
    view.request = request;
    view.button_count = request.buttons == MessageBoxButtons::OKCancel ? 2 : 1;
    const bool icon = request.icon == MessageBoxIcon::Question;
    const int text_left = text_left_in_box(request);
    // The text may use the client width less the margins, the frame, the slack and 16 pixels: 640
    // without an icon leaves 640 - 21 - 12 - 3 - 6 - 16 = 582. The floor of 120 keeps a tiny
    // client from forcing one character per line.
    const int max_text =
        std::max(120, client_width_px - text_left - kMargin - kBoxFrame - kTextSlack - 16);
    const SDL_Point text = measure(fonts.get(kMessageFont, 1), request.text, max_text);
    // A width of 0 keeps the title on one line.
    const SDL_Point title = measure(fonts.get(kTitleFont, 1), request.title, 0);
    const int content = std::max(text.y, icon ? kIconSize : 0);
    const int buttons_top = kContentTop + content + kMargin;
    const int buttons_width =
        view.button_count * kButtonWidth + (view.button_count - 1) * kButtonGap;
    // The widest of text, button row and title decides, and never less than 120. Two buttons need
    // 2 * 75 + 6 = 156, which makes 186 with frame and margins.
    const int width =
        std::max({text_left + text.x + kTextSlack + kMargin + kBoxFrame,
                  buttons_width + 2 * (kBoxFrame + kMargin), title.x + 2 * kBoxFrame + 24, 120});
    // With the icon and a single line of text the buttons start at 33 + 32 + 12 = 77, and the
    // height is 77 + 23 + 12 + 3 = 115.
    const int height = buttons_top + kButtonHeight + kMargin + kBoxFrame;
    // A box larger than the client starts at 0, so its top-left corner stays in view.
    view.box = {std::max(0, (client_width_px - width) / 2),
                std::max(0, (client_height_px - height) / 2), width, height};
    const int first = view.box.x + (width - buttons_width) / 2;
    for (int i = 0; i < view.button_count; ++i)
        view.buttons[i] = {first + i * (kButtonWidth + kButtonGap), view.box.y + buttons_top,
                           kButtonWidth, kButtonHeight};
    return view;
}

FormRenderer::FormRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info;
    // Read once here, and draw_picture uses it to choose its path. If the query fails the flag is
    // false and pictures take the ordinary path.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

FormRenderer::~FormRenderer() {
    // The SDL renderer must still exist at this point, because destroying it also frees its
    // textures and these calls would then use freed ones.
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : scaled_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, block] : texts_)
        if (block.texture) SDL_DestroyTexture(block.texture);
}

SDL_Texture* FormRenderer::texture_for(const Picture& picture) {
    // The id alone identifies a picture, so two pictures with different pixels must not share one;
    // the second would be shown with the first one's texture.
    const auto it = textures_.find(picture.id);
    if (it != textures_.end()) {
        it->second.last_used = frame_;
        return it->second.texture;
    }
    // SDL_UpdateTexture reads width * height pixels, so a shorter buffer is refused here before it
    // would be read past its end.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() < static_cast<size_t>(picture.width) * picture.height)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    // A failure is not stored, so the next draw tries again.
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, picture.argb.data(), picture.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    textures_[picture.id] = {t, frame_};
    return t;
}

void FormRenderer::draw_picture(const Picture& picture, const SDL_Rect& dst) {
    if (empty(dst)) return;
    // An icon shrunk below its size shows its own small image instead, as icons do.
    if (picture.small && (dst.w < picture.width || dst.h < picture.height)) {
        draw_picture(*picture.small, dst);
        return;
    }
    // The software renderer scales a blended copy through its slowest path (several times
    // the cost of a plain one), so each size a picture is shown at is made once.
    constexpr int kMaxScaledPixels = 1 << 20;
    constexpr int kMaxScaledPerFrame = 16;  // a picture resized every frame is left to SDL
    // The product is taken in 64 bits so that a huge target cannot overflow. The limit is 1048576
    // pixels, for example 1024 x 1024; anything larger is scaled by SDL on each draw.
    const bool rescale = software_ && (dst.w != picture.width || dst.h != picture.height) &&
                         static_cast<int64_t>(dst.w) * dst.h <= kMaxScaledPixels;
    if (rescale) {
        const auto key = std::make_tuple(picture.id, dst.w, dst.h);
        auto it = scaled_.find(key);
        if (it == scaled_.end() && scaled_this_frame_ < kMaxScaledPerFrame &&
            picture.argb.size() >= static_cast<size_t>(picture.width) * picture.height) {
            ++scaled_this_frame_;
            std::vector<uint32_t> pixels(static_cast<size_t>(dst.w) * dst.h);
            std::vector<int> column(static_cast<size_t>(dst.w));
            // Takes the source column under the centre of each target pixel, worked out once for
            // all rows. From 4 columns to 2 this picks 1 and 3; from 2 to 4 it picks 0, 0, 1, 1.
            // As 2x + 1 is less than twice the target width, the index stays inside the source.
            for (int x = 0; x < dst.w; ++x)
                column[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * picture.width /
                                             (2 * static_cast<int64_t>(dst.w)));
            for (int y = 0; y < dst.h; ++y) {
                const int sy = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * picture.height /
                                                (2 * static_cast<int64_t>(dst.h)));
                const uint32_t* src = picture.argb.data() + static_cast<size_t>(sy) * picture.width;
                uint32_t* out = pixels.data() + static_cast<size_t>(y) * dst.w;
                for (int x = 0; x < dst.w; ++x) out[x] = src[column[x]];
            }
            // If the texture cannot be made, `it` remains at the end and the code below falls back
            // to scaling by SDL.
            if (SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STATIC, dst.w, dst.h)) {
                SDL_UpdateTexture(t, nullptr, pixels.data(), dst.w * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                it = scaled_.emplace(key, CachedTexture{t, frame_}).first;
            }
        }
        // No copy exists when the frame's limit is used up, the pixel data is too short or the
        // texture failed; the picture then goes through texture_for.
        if (it != scaled_.end()) {
            it->second.last_used = frame_;
            SDL_RenderCopy(renderer_, it->second.texture, nullptr, &dst);
            return;
        }
    }
    if (SDL_Texture* t = texture_for(picture)) SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

// Returns the whole text, wrapped and aligned, as one texture, made on first use and found again
// by font, text, colours, width and alignment. Null means there is nothing to draw. The pointer
// leads into texts_, whose old entries evict_unused erases, so it should not be kept from one
// frame to the next.
const FormRenderer::TextBlock* FormRenderer::text_block(const SizedFont* sized,
                                                        const std::string& text, Color color,
                                                        Color background, int wrap_width,
                                                        Alignment alignment) {
    if (!sized || text.empty()) return nullptr;
    auto it = texts_.find(TextProbe{sized, text, color, background, wrap_width, alignment});
    if (it != texts_.end()) {
        it->second.last_used = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    // Made only after a miss, so text that is already cached builds no key.
    TextKey key{sized, text, color, background, wrap_width, alignment};
    TTF_Font* font = sized->use();
    TextBlock block;
    block.last_used = frame_;
    const std::vector<std::string> lines = layout_lines(font, text, wrap_width);
    const int line_height = TTF_FontHeight(font);
    const SDL_Color ink{static_cast<Uint8>(red_of(color)), static_cast<Uint8>(green_of(color)),
                        static_cast<Uint8>(blue_of(color)), 255};
    std::vector<SDL_Surface*> rendered;
    int w = 0, h = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = nullptr;
        if (!lines[i].empty()) {
            if (SDL_Surface* raw = TTF_RenderUTF8_Blended(font, lines[i].c_str(), ink)) {
                // The loops below read each pixel as 32 bits with the coverage in the top byte, so
                // the format is fixed here. If the conversion fails, the line is left out.
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        // A null entry is stored for an empty line, so that the index still gives each later line
        // its height on the page.
        rendered.push_back(s);
        if (s) {
            w = std::max(w, s->w);
            h = std::max(h, static_cast<int>(i) * line_height + s->h);
        }
    }
    // When no line produced pixels the width is 0 and no surface is made. A new surface starts out
    // all zero, which means fully transparent.
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out) {
        for (size_t i = 0; i < rendered.size(); ++i) {
            const SDL_Surface* s = rendered[i];
            if (!s) continue;
            // Lines are aligned against the widest one; draw_text then aligns the finished block
            // within its area.
            int x = 0;
            if (alignment == Alignment::Center) x = (w - s->w) / 2;
            if (alignment == Alignment::Right) x = w - s->w;
            const int y0 = static_cast<int>(i) * line_height;
            // Lines may overlap by a row or two; the stronger coverage wins.
            for (int y = 0; y < s->h && y0 + y < h; ++y) {
                const auto* src = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                        (y0 + y) * out->pitch) +
                            x;
                for (int px = 0; px < s->w; ++px)
                    if ((src[px] >> 24) > (dst[px] >> 24)) dst[px] = src[px];
            }
        }
        // A negative background means none is known, and the text keeps its transparency.
        // Otherwise the ink is mixed with the background here, once, instead of at every copy.
        if (background >= 0) {
            const int fg[3] = {red_of(color), green_of(color), blue_of(color)};
            const int bg[3] = {red_of(background), green_of(background), blue_of(background)};
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                        y * out->pitch);
                for (int x = 0; x < w; ++x) {
                    const int a = static_cast<int>(row[x] >> 24);
                    uint32_t px = 0xFF000000u;
                    // Adding 127 rounds the division to the nearest value. Black ink at coverage
                    // 128 on a 192 background gives (192 * 127 + 127) / 255 = 96. The shift puts
                    // red, green and blue at bits 16, 8 and 0.
                    for (int ch = 0; ch < 3; ++ch)
                        px |= static_cast<uint32_t>((fg[ch] * a + bg[ch] * (255 - a) + 127) / 255)
                              << (16 - 8 * ch);
                    row[x] = px;
                }
            }
        }
        block.texture = SDL_CreateTextureFromSurface(renderer_, out);
        if (block.texture) {
            // Pixels already mixed with their background are opaque, so they can be copied without
            // blending.
            SDL_SetTextureBlendMode(block.texture,
                                    background >= 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            block.w = w;
            block.h = h;
        }
        SDL_FreeSurface(out);
    }
    // SDL_FreeSurface ignores null, so the entries for empty lines need no test.
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    // A block without a texture is stored too, so text that failed to render is not tried again
    // until the entry is evicted.
    const auto stored = texts_.emplace(std::move(key), block).first;
    return stored->second.texture ? &stored->second : nullptr;
}

// Places the text by `area` but cuts it at `bounds`, so a caption may reach a little past its
// area. Returns the rectangle of the whole block before clipping, which draw_choice uses for its
// focus ring, or one of zero size when nothing is drawn.
SDL_Rect FormRenderer::draw_text(const Font& font, int scale, const std::string& text,
                                 const TextLook& look, const SDL_Rect& area,
                                 const SDL_Rect& bounds) {
    const SDL_Rect nothing{area.x, area.y, 0, 0};
    if (text.empty()) return nothing;
    const SizedFont* f = fonts_.get(font, scale);
    // The width is at least 1 because wrap_line takes 0 to mean no wrapping, and a text in an area
    // of no width would otherwise run out in one long line.
    const int wrap_width = look.wrap ? std::max(1, area.w) : 0;
    // The two copies of greyed text overlap, so they are blended.
    const Color background = look.greyed ? -1 : look.background;
    const TextBlock* block = text_block(f, text, look.greyed ? kShadow : look.color, background,
                                        wrap_width, look.alignment);
    if (!block) return nothing;
    int x = area.x;
    // A block wider than its area gets a negative offset and sticks out evenly on both sides: 30
    // in 20 starts at -5.
    if (look.alignment == Alignment::Center) x += (area.w - block->w) / 2;
    if (look.alignment == Alignment::Right) x += area.w - block->w;
    const int y = look.centre_vertically ? area.y + (area.h - block->h) / 2 : area.y;
    const SDL_Rect dst{x, y, block->w, block->h};
    // Texture and size are copied out because the second text_block call below may add an entry to
    // texts_.
    SDL_Texture* texture = block->texture;

    SDL_Rect outer{};
    SDL_RenderGetClipRect(renderer_, &outer);
    const bool was_clipped = SDL_RenderIsClipEnabled(renderer_);
    // Narrows the caller's clip and never widens it, so drawing only a changed part of the window
    // stays within that part.
    const SDL_Rect inner = was_clipped ? intersect(outer, bounds) : bounds;
    // The clip has not been changed yet, so there is nothing to restore on this way out.
    if (empty(inner)) return nothing;
    SDL_RenderSetClipRect(renderer_, &inner);
    if (look.greyed) {
        // The engraved look of disabled text: a white copy one pixel down and right.
        if (const TextBlock* hi = text_block(f, text, kWhite, -1, wrap_width, look.alignment)) {
            // The offset is `scale`, one pixel of scale 1. The white copy goes first, so the grey
            // text drawn after it lies on top.
            const SDL_Rect lower{x + scale, y + scale, hi->w, hi->h};
            SDL_RenderCopy(renderer_, hi->texture, nullptr, &lower);
        }
    }
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    SDL_RenderSetClipRect(renderer_, was_clipped ? &outer : nullptr);
    return dst;
}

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
        // t0 and t1 mark the part of the line that is kept, as fractions of its length. Each of
        // the four sides can only narrow that range, and the line is dropped once the range is
        // empty.
        const double dx = x2 - x1, dy = y2 - y1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x1 + 2, limit_w - x1, y1 + 2, limit_h - y1};
        bool outside = false;
        for (int i = 0; i < 4 && !outside; ++i) {
            // The line runs parallel to this side, so it lies wholly inside or wholly outside, and
            // dividing by zero is avoided.
            if (p[i] == 0) {
                if (q[i] < 0) outside = true;
            } else {
                // With a negative p the line enters across this side, otherwise it leaves. For x
                // from -98 to 102 the left side gives -96 / -200 = 0.48, and -98 + 0.48 * 200 =
                // -2, exactly the margin.
                const double t = q[i] / p[i];
                if (p[i] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                if (t0 > t1) outside = true;
            }
        }
        if (outside) continue;
        int ax = static_cast<int>(std::floor(x1 + t0 * dx)),
            ay = static_cast<int>(std::floor(y1 + t0 * dy));
        const int bx = static_cast<int>(std::floor(x1 + t1 * dx));
        const int by = static_cast<int>(std::floor(y1 + t1 * dy));
        const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        const int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay);
        // ddy is held negative, so one error term serves both axes. From (0,0) to (4,2) it starts
        // at 4 - 2 = 2 and the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
        int err = ddx + ddy;
        cells.clear();
        for (;;) {
            cells.push_back({x + ax * scale, y + ay * scale, scale, scale});
            // Tested after the pixel is added, so both ends are drawn and a line of no length
            // still leaves one pixel.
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

void FormRenderer::draw_button(const SDL_Rect& rect, const Font& font, const std::string& caption,
                               Color face, Color fore, bool enabled, bool pressed, bool focused,
                               int scale) {
    const int u = scale;
    fill(renderer_, rect, face);
    SDL_Rect r = rect;
    // The black ring takes the outermost pixel and the bevel moves inwards by one. The caption is
    // placed from `rect`, so it does not shift when the focus arrives.
    if (focused) {
        frame(renderer_, r, u, kBlack);
        r = inset(r, u);
    }
    if (pressed) {
        // The light and dark sides change places here, which makes the face look sunken.
        edge(renderer_, r, u, kBlack, kWhite);
        edge(renderer_, inset(r, u), u, kShadow, face);
    } else {
        edge(renderer_, r, u, kWhite, kBlack);
        edge(renderer_, inset(r, u), u, face, kShadow);
    }
    SDL_Rect text_area = inset(rect, 4 * u);
    // The caption moves one pixel down and right with the face.
    if (pressed) {
        text_area.x += u;
        text_area.y += u;
    }
    TextLook look;
    look.color = fore;
    look.background = face;
    look.alignment = Alignment::Center;
    look.centre_vertically = true;
    look.greyed = !enabled;
    // A caption too big for the face is cut at the bevel.
    draw_text(font, scale, caption, look, text_area, inset(r, 2 * u));
    // Drawn last so that it lies over the caption, and measured from `rect` so that it stays put
    // while the button is pressed.
    if (focused) dotted(renderer_, inset(rect, 4 * u), u, kBlack);
}

void FormRenderer::draw_choice(const Control& c, const SDL_Rect& rect, const SDL_Rect& clip,
                               int scale, bool focused) {
    const int u = scale;
    if (!c.transparent) fill(renderer_, rect, c.BackColor);
    const bool radio = c.kind == ControlKind::OptionButton;
    const int size = (radio ? kRadioSize : kCheckSize) * u;
    // The mark is centred on the height of the control: 13 pixels in a height of 17 start 2 below
    // the top.
    const int bx = rect.x, by = rect.y + (rect.h - size) / 2;
    const Color field = c.Enabled ? kWhite : kFace;
    if (radio) {
        static std::vector<SDL_Rect> cells[5];  // kept, so that a frame allocates nothing
        for (auto& ring : cells) ring.clear();
        for (int row = 0; row < kRadioSize; ++row)
            for (int col = 0; col < kRadioSize; ++col) {
                const char k = kRadio[row][col];
                if (k == '.') continue;
                // Cells on the diagonal from bottom left to top right add up to 11 and count as
                // the bottom-right side.
                const bool top_left = row + col < kRadioSize - 1;
                const int which = k == 'F' ? 4 : k == 'O' ? (top_left ? 0 : 1) : (top_left ? 2 : 3);
                cells[which].push_back({bx + col * u, by + row * u, u, u});
            }
        // The order must match the index chosen above: outer ring top-left and bottom-right, inner
        // ring top-left and bottom-right, then the field. Sorting the cells by colour first means
        // the draw colour is set only five times.
        const Color colours[5] = {kShadow, kWhite, kBlack, kLight, field};
        for (int i = 0; i < 5; ++i) {
            set_colour(renderer_, colours[i]);
            fill_rects(renderer_, cells[i]);
        }
        // Only the value 1 draws the mark; any other value looks unselected.
        if (c.Value == 1) {
            draw_bitmap(renderer_, kRadioDot, 5, bx + 4 * u, by + 3 * u, u,
                        c.Enabled ? kBlack : kShadow);
        }
    } else {
        const SDL_Rect box{bx, by, size, size};
        edge(renderer_, box, u, kShadow, kWhite);
        edge(renderer_, inset(box, u), u, kBlack, kLight);
        fill(renderer_, inset(box, 2 * u), field);
        if (c.Value == 1) {
            draw_bitmap(renderer_, kTick, 7, bx + 3 * u, by + 3 * u, u,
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
    // Text and bounds are the same area here, so a long caption is cut at the control's edge.
    const SDL_Rect text = draw_text(c.font, scale, c.Caption, look, area, area);
    if (focused && !empty(text)) {
        const SDL_Rect around{text.x - u, text.y, text.w + 2 * u, text.h};
        // Cut to what is visible of the control as a whole, not to the part being redrawn. The
        // dots count from the corner of this rectangle, so a partial redraw puts them on the same
        // pixels as a full one.
        const SDL_Rect shown_part = intersect(around, clip);
        dotted(renderer_, shown_part, u, kBlack);
    }
}

// `rect` is the control's full area, even where it is hidden, and all positions are taken from it.
// The clip set by draw_form does the cutting; `clip` only serves the focus ring of draw_choice.
void FormRenderer::draw_control(const Control& c, const SDL_Rect& rect, const SDL_Rect& clip,
                                int scale, bool focused) {
    const int u = scale;
    switch (c.kind) {
        case ControlKind::Picture: {
            if (!c.picture) break;
            // Without stretching the picture keeps its own size times the scale, and draw_form's
            // clip cuts off whatever exceeds the control.
            draw_picture(*c.picture, c.stretch ? rect
                                               : SDL_Rect{rect.x, rect.y, c.picture->width * scale,
                                                          c.picture->height * scale});
            break;
        }
        case ControlKind::Label: {
            if (!c.transparent) fill(renderer_, rect, c.BackColor);
            SDL_Rect area = rect;
            if (c.border) {
                edge(renderer_, rect, u, kShadow, kWhite);
                // The text moves inside the border and is also cut there.
                area = inset(rect, u);
            }
            TextLook look;
            look.color = c.ForeColor;
            look.background = c.transparent ? -1 : c.BackColor;
            look.alignment = c.alignment;
            look.greyed = !c.Enabled;
            draw_text(c.font, scale, c.Caption, look, area, area);
            break;
        }
        case ControlKind::Shape: {
            if (c.filled) fill(renderer_, rect, c.FillColor);
            // The border width is in pixels of scale 1, so it grows with the scale. It is drawn
            // after the filling and covers its rim.
            if (c.BorderWidth > 0) frame(renderer_, rect, c.BorderWidth * u, c.BorderColor);
            break;
        }
        case ControlKind::Box: {
            fill(renderer_, rect, c.BackColor);
            if (c.border) frame(renderer_, rect, u, kBlack);
            break;
        }
        case ControlKind::Button:
            draw_button(rect, c.font, c.Caption, c.BackColor, c.ForeColor, c.Enabled, c.pressed,
                        focused, scale);
            break;
        case ControlKind::OptionButton:
        case ControlKind::CheckBox:
            draw_choice(c, rect, clip, scale, focused);
            break;
        case ControlKind::TextBox: {
            fill(renderer_, rect, c.BackColor);
            edge(renderer_, rect, u, kShadow, kWhite);
            edge(renderer_, inset(rect, u), u, kBlack, kLight);
            TextLook look;
            look.color = c.ForeColor;
            look.background = c.BackColor;
            look.greyed = !c.Enabled;
            // The two edge rings take 2 pixels. The text starts one further in but may be drawn
            // right up to the rings.
            draw_text(c.font, scale, c.Caption, look, inset(rect, 3 * u), inset(rect, 2 * u));
            break;
        }
    }
}

// The part of a control that can be seen, in window pixels: its own area cut by the client area
// and by each parent in turn. A hidden control gives a rectangle of zero size.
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

void FormRenderer::draw_form(const Form& form, int scale, int x, int y, bool more_of_the_frame) {
    // When this is skipped the call belongs to the frame already counted. Ages in the caches then
    // count frames and not calls, and the limit on new scaled copies holds for the frame as a
    // whole.
    if (!more_of_the_frame) {
        ++frame_;
        scaled_this_frame_ = 0;
    }
    scale = std::max(1, scale);
    ClipGuard guard(renderer_);
    // Fills simply replace what is there; textures carry a blend mode of their own.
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
        size_t first = 0;
        // Searches from the top of the stack down, so the first hit is the highest control that
        // hides everything below it in the clipped area.
        for (size_t i = controls.size(); i-- > 0;) {
            if (!paints_whole_area(*controls[i])) continue;
            const SDL_Rect own = drawn_area(form, *controls[i], scale, x, y);
            SDL_Rect both{};
            if (SDL_IntersectRect(&own, &client, &both) && SDL_RectEquals(&both, &client)) {
                // One more than the index, so that 0 can mean that no such control was found. If
                // controls[3] covers the area this is 4, and the step back below starts the
                // drawing at 3.
                first = i + 1;
                break;
            }
        }
        // The background and the drawn lines lie beneath every control, so they are needed only
        // when none of them covers the area.
        if (first == 0) {
            fill(renderer_, client, form.BackColor);
            draw_lines(form, scale, x, y);
        } else {
            --first;
        }
        // Later controls in the list lie on top of earlier ones, so the order must be kept.
        for (size_t i = first; i < controls.size(); ++i) {
            const Control* c = controls[i];
            const SDL_Rect own = drawn_area(form, *c, scale, x, y);
            // Limits the drawing to the changed part, while the control still gets its full
            // rectangle below.
            const SDL_Rect clip = intersect(client, own);
            if (empty(clip)) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            draw_control(*c, control_rect(*c, scale, x, y), own, scale, form.focused() == c);
        }
    }
    if (!more_of_the_frame) evict_unused();
}

// Leaves the frame counter alone, so the textures used here are stamped with the frame of the
// latest draw_form call.
void FormRenderer::draw_message_box(const MessageBoxView& view, int scale, int x, int y) {
    scale = std::max(1, scale);
    const int u = scale;
    ClipGuard guard(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Takes a rectangle of the layout at scale 1 to window pixels. Position and size are whole
    // multiples, so the parts keep fitting together.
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
    // The title was measured on one line, so it is drawn on one and cut at the edge of its bar.
    title_look.wrap = false;
    title_look.centre_vertically = true;
    draw_text(kTitleFont, scale, view.request.title, title_look,
              {title.x + 2 * u, title.y, title.w - 4 * u, title.h}, title);

    const bool icon = view.request.icon == MessageBoxIcon::Question;
    const int content_top = box.y + kContentTop * u;
    if (icon) {
        draw_picture(question_icon(), {box.x + (kBoxFrame + kMargin) * u, content_top,
                                       kIconSize * u, kIconSize * u});
    }
    const int text_left = box.x + text_left_in_box(view.request) * u;
    // The height is that of the icon, or 0 without one. It only serves to centre a short text, as
    // the text is cut by the inside of the box and not by this area.
    const SDL_Rect text_area{text_left, content_top,
                             box.x + box.w - (kMargin + kBoxFrame) * u - text_left,
                             (icon ? kIconSize : 0) * u};
    // One line beside the icon sits at its middle; a taller text starts at its top.
    TextLook look;
    look.color = kBlack;
    look.background = kFace;
    // Asked for ahead of the drawing only to learn how high the wrapped text is.
    const TextBlock* block =
        text_block(fonts_.get(kMessageFont, scale), view.request.text, look.color, look.background,
                   std::max(1, text_area.w), look.alignment);
    // A 12-pixel line beside the 32-pixel icon starts (32 - 12) / 2 = 10 lower. Without a font the
    // block is null and the text is not centred.
    look.centre_vertically = icon && block && block->h < text_area.h;
    draw_text(kMessageFont, scale, view.request.text, look, text_area, inset(box, kBoxFrame * u));

    // The layout sets at most two buttons and button_caption knows only two captions, so the loop
    // stops there whatever the count says.
    for (int i = 0; i < view.button_count && i < 2; ++i)
        draw_button(scaled(view.buttons[i]), kMessageFont, button_caption(i), kFace, kBlack, true,
                    view.pressed == i, view.focused == i, scale);
}

void FormRenderer::evict_unused() {
    // Walking all three caches in every frame would be wasted work, so it happens on one frame in
    // 60.
    if (frame_ % kSweepEveryFrames != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.last_used > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            // erase returns the entry after the removed one, so only the other branch steps
            // forward.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.last_used > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    // Entries without a texture age out as well, after which the same text is tried afresh.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.last_used > kEvictAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zor
