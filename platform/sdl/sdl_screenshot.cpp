/*
 * Draws a form off screen into a PNG file and reads PNG files back as pixels. Saving checks the
 * sizes and the fonts, draws through a software renderer onto a plain surface, encodes that
 * surface into a string and only then writes the string to disk. Loading converts the decoded
 * picture to 32-bit ARGB, the format the saving side draws in. Both report failure by returning
 * false with a reason in `error`.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "platform/file_write.h"
#include "platform/form.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/twips.h"

namespace zor {
namespace {

// Screenshots come in bursts from the headless driver: fonts stay open between them.
FontLibrary& screenshot_fonts() {
    static FontLibrary fonts;
    return fonts;
}

std::string sdl_error(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// A write-only stream into a string: the PNG is made in memory and written by code that
// checks every step, which SDL_image's file writer does not.
SDL_RWops* string_stream(std::string& into) {
    // The stream holds only a pointer to `into`, so the string must outlive it.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &into;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // Writes only append, so the position is always the end: after 8 bytes both queries answer
        // 8.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
        return SDL_SetError("the picture stream only appends");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL expects the number of items back, not bytes: 4 items of 2 bytes append 8 and return 4.
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool save_form_png(const Form& form, const std::string& path, int scale, std::string& error) {
    if (scale < 1 || scale > 16) {
        error = "scale must be 1 to 16";
        return false;
    }
    // The sizes stay doubles until the range check has passed, as casting an oversized value to
    // int is undefined; the negated test also turns away NaN.
    const double w = px_ceil(form.ScaleWidth, scale);
    const double h = px_ceil(form.ScaleHeight, scale);
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) {
        error = "the form has no drawable client area";
        return false;
    }
    if (!screenshot_fonts().covers_japanese(error)) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = sdl_error("cannot make the picture");
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            // The inner block ends the view while the renderer its textures belong to still
            // exists.
            FormRenderer view(renderer, screenshot_fonts());
            view.draw_form(form, scale, 0, 0);
            // SDL batches drawing commands; the flush puts them into the surface before it is
            // encoded.
            SDL_RenderFlush(renderer);
        }
        SDL_DestroyRenderer(renderer);
        std::string png;
        SDL_RWops* stream = string_stream(png);
        // The final 1 has SDL_image close the stream, which frees the SDL_RWops but leaves the
        // bytes in `png`.
        ok = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
        if (!ok)
            error = sdl_error("cannot encode the picture");
        else if (!(ok = write_whole_file(path, png, error)))
            error = "cannot write " + path + ": " + error;
    } else {
        error = sdl_error("cannot start the software renderer");
    }
    SDL_FreeSurface(surface);
    return ok;
}

// `w`, `h` and `argb` change only on success.
bool load_png_argb(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb,
                   std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = sdl_error(("cannot read " + path).c_str());
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        error = sdl_error("cannot convert the picture");
        return false;
    }
    w = s->w;
    h = s->h;
    argb.assign(static_cast<size_t>(w) * h, 0);
    // Rows are copied singly because the surface's pitch may exceed w * 4 bytes, while `argb` is
    // packed: at w = 3, row 2 starts at element 6.
    for (int y = 0; y < h; ++y)
        std::memcpy(argb.data() + static_cast<size_t>(y) * w,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace zor
