// Draws a form, its controls in stacking order, and message boxes, through SDL_Renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/sdl/sdl_fonts.h"

namespace zor {

// A modal message box as it stands on screen: its rectangles in client pixels at scale 1.
struct MessageBoxView {
    MessageBoxRequest request;
    SDL_Rect box{};
    SDL_Rect buttons[2]{};  // OK, then Cancel when there is one
    int button_count = 1;
    int focused = 0;   // index into buttons
    int pressed = -1;  // held down by the mouse
};

// Lays the box out centred over a client area of the given size (pixels at scale 1).
MessageBoxView layout_message_box(const MessageBoxRequest& request, FontLibrary& fonts,
                                  int client_width_px, int client_height_px);

// Where a control shows in the client area drawn at (x, y): its rectangle cut to the client
// area and to the boxes it sits in; empty when it or a box is hidden. It draws nowhere else.
SDL_Rect drawn_area(const Form& form, const Control& c, int scale, int x, int y);

class FormRenderer {
public:
    FormRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~FormRenderer();
    FormRenderer(const FormRenderer&) = delete;
    FormRenderer& operator=(const FormRenderer&) = delete;

    // The client area at an integer scale with its top-left corner at (x, y) pixels.
    // `more_of_the_frame`: another changed part of the frame just drawn, so the caches count
    // no new frame.
    void draw_form(const Form& form, int scale, int x, int y, bool more_of_the_frame = false);
    void draw_message_box(const MessageBoxView& view, int scale, int x, int y);

private:
    struct TextBlock {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t last_used = 0;
    };
    // How a piece of text is set. Over a known solid background the text is composed onto it
    // once and copied opaque, far cheaper than blending it every frame in software.
    struct TextLook {
        Color color = 0;
        Color background = -1;  // -1: blended onto whatever lies below
        Alignment alignment = Alignment::Left;
        bool wrap = true;  // to the width of the area
        bool centre_vertically = false;
        bool greyed = false;  // the disabled look
    };
    using TextKey = std::tuple<const SizedFont*, std::string, Color, Color, int, Alignment>;
    // The same key over the caller's text, so a frame's lookups copy no strings.
    using TextProbe = std::tuple<const SizedFont*, std::string_view, Color, Color, int, Alignment>;

    SDL_Texture* texture_for(const Picture& picture);
    // The picture drawn into dst: pixel for pixel from a texture scaled once where the
    // renderer would otherwise scale it in software every frame.
    void draw_picture(const Picture& picture, const SDL_Rect& dst);
    // Lines broken at line feeds and wrapped to wrap_width (0: no wrapping), aligned among
    // themselves; null when there is nothing to draw.
    const TextBlock* text_block(const SizedFont* font, const std::string& text, Color color,
                                Color background, int wrap_width, Alignment alignment);
    // Text placed in `area`, drawn only inside `bounds`; returns where it landed (empty when
    // nothing was drawn).
    SDL_Rect draw_text(const Font& font, int scale, const std::string& text, const TextLook& look,
                       const SDL_Rect& area, const SDL_Rect& bounds);
    void draw_control(const Control& c, const SDL_Rect& rect, const SDL_Rect& clip, int scale,
                      bool focused);
    void draw_lines(const Form& form, int scale, int x, int y);
    void draw_button(const SDL_Rect& rect, const Font& font, const std::string& caption, Color face,
                     Color fore, bool enabled, bool pressed, bool focused, int scale);
    void draw_choice(const Control& c, const SDL_Rect& rect, const SDL_Rect& clip, int scale,
                     bool focused);
    void evict_unused();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    struct CachedTexture {
        SDL_Texture* texture;
        uint64_t last_used;
    };
    std::map<uint64_t, CachedTexture> textures_;                      // by picture id
    std::map<std::tuple<uint64_t, int, int>, CachedTexture> scaled_;  // by id, width, height
    bool software_ = false;
    int scaled_this_frame_ = 0;
    std::map<TextKey, TextBlock, std::less<>> texts_;
    uint64_t frame_ = 0;
};

}  // namespace zor
