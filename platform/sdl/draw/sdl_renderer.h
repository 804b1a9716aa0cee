// Draws a form, its controls in stacking order, and message boxes, through SDL_Renderer.
#pragma once

#include <SDL.h>

#include "platform/forms/form.h"
#include "platform/sdl/draw/message_box_layout.h"
#include "platform/sdl/draw/picture_cache.h"
#include "platform/sdl/text/sdl_fonts.h"
#include "platform/sdl/text/text_painter.h"

namespace zor {

// Where a control shows in the client area drawn at (x, y): its rectangle cut to the client
// area and to the boxes it sits in; empty when it or a box is hidden. It draws nowhere else.
SDL_Rect drawn_area(const Form& form, const Control& c, int scale, int x, int y);

// The part of the drawn area whose pixels the control can change: a picture's clear margins
// are left out, as a picture has no background of its own.
SDL_Rect seen_area(const Form& form, const Control& c, int scale, int x, int y);

class FormRenderer {
public:
    // `recolour_text`: see TextCache.
    FormRenderer(SDL_Renderer* renderer, FontLibrary& fonts, bool recolour_text = true);
    ~FormRenderer();
    FormRenderer(const FormRenderer&) = delete;
    FormRenderer& operator=(const FormRenderer&) = delete;

    // The client area at an integer scale with its top-left corner at (x, y) pixels.
    // `more_of_the_frame`: another changed part of the frame just drawn, so the caches count
    // no new frame.
    void draw_form(const Form& form, int scale, int x, int y, bool more_of_the_frame = false);
    void draw_message_box(const MessageBoxView& view, int scale, int x, int y);
    // Whether the form's focused control shows its ring: not while a box holds the keyboard.
    void show_focus(bool on) { show_focus_ = on; }
    // What the rendered texts hold in textures.
    size_t text_cache_bytes() const { return text_.cache_bytes(); }
    // How many times a kept text was recoloured.
    uint64_t text_recolours() const { return text_.recolours(); }
    // See DirectSurface::draw_into and enable.
    void draw_into(SDL_Surface* target) { direct_.draw_into(target); }
    void draw_straight(bool on) { direct_.enable(on); }

private:
    void draw_control(const Control& c, const SDL_Rect& rect, const SDL_Rect& clip, int scale,
                      bool focused);
    void draw_lines(const Form& form, int scale, int x, int y);

    SDL_Renderer* renderer_;
    const Form* last_form_ = nullptr;  // the screen the last frame drew
    bool show_focus_ = true;
    DirectSurface direct_;
    PictureCache pictures_;
    TextPainter text_;
};

}  // namespace zor
