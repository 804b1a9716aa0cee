/*
 * Renders a form into an off-screen surface with SDL's software renderer and saves the pixels as a
 * PNG. Scale, size and fonts are checked before anything is allocated, so those early returns have
 * nothing to free.
 */
#include "platform/sdl/draw/sdl_screenshot.h"

#include <SDL.h>

#include <cmath>

#include "platform/formats/port_messages.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/sdl/draw/png_file.h"
#include "platform/sdl/draw/sdl_renderer.h"
#include "platform/sdl/text/sdl_fonts.h"

namespace zor {
namespace {

// Screenshots come in bursts from the headless driver: fonts stay open between them.
FontLibrary& screenshot_fonts() {
    static FontLibrary fonts;
    return fonts;
}

}  // namespace

bool save_form_png(const Form& form, const std::string& path, int scale, std::string& error,
                   WriteTo to) {
    if (scale < 1 || scale > 16) {
        error = "scale must be 1 to 16";
        return false;
    }
    const double w = px_ceil(form.ScaleWidth, scale);
    const double h = px_ceil(form.ScaleHeight, scale);
    // Written as a negated range so that NaN fails too, and tested before the casts to int. The
    // largest size allowed takes 1 GiB at four bytes a pixel.
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) {
        error = "the form has no drawable client area";
        return false;
    }
    if (!screenshot_fonts().covers_japanese(error)) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = message(Message::picture_cannot_make, {SDL_GetError()});
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            // The inner scope destroys the view, and the cached textures it holds, before their
            // renderer goes.
            FormRenderer view(renderer, screenshot_fonts());
            view.draw_form(form, scale, 0, 0);
            // SDL may queue drawing calls; this runs them before the surface's pixels are read.
            SDL_RenderFlush(renderer);
        }
        SDL_DestroyRenderer(renderer);
        ok = write_png_argb(path, surface->w, surface->h, surface->pixels, surface->pitch, error,
                            to);
    } else {
        error = message(Message::picture_no_renderer, {SDL_GetError()});
    }
    SDL_FreeSurface(surface);
    return ok;
}

bool load_png_argb(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb,
                   std::string& error) {
    return read_png_argb(path, w, h, argb, error);
}

}  // namespace zor
