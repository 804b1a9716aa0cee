// Pictures as textures, made once per picture (pictures of the same pixels are one) and, on
// the software renderer, once per size a picture is shown at; there, where its surface can be
// reached, as run-length coded surfaces copied straight into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/forms/picture.h"
#include "platform/sdl/draw/direct_surface.h"

namespace zor {

class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, DirectSurface& direct);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture drawn into dst: pixel for pixel from a texture scaled once where the
    // renderer would otherwise scale it in software every frame.
    void draw(const Picture& picture, const SDL_Rect& dst);
    // A new frame: the count of pictures scaled in it starts again.
    void begin_frame();
    // Textures unused for many frames go.
    void end_frame();
    // Every texture the frame just drawn did not use goes: another screen has been drawn whole.
    void keep_only_this_frame();

private:
    template <class T>
    struct Cached {
        T* item;
        uint64_t last_used;
    };
    using CachedTexture = Cached<SDL_Texture>;
    using CachedSurface = Cached<SDL_Surface>;
    SDL_Texture* texture_for(const Picture& picture);
    SDL_Surface* sprite_for(const Picture& picture, int w, int h);
    void evict_unused();
    void drop_used_before(uint64_t oldest_kept);

    SDL_Renderer* renderer_;
    DirectSurface& direct_;
    bool software_ = false;
    std::map<uint64_t, CachedTexture> textures_;                      // by pixels_id
    std::map<std::tuple<uint64_t, int, int>, CachedTexture> scaled_;  // by pixels_id, width, height
    std::map<std::tuple<uint64_t, int, int>, CachedSurface> sprites_;  // the same
    int scaled_this_frame_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace zor
