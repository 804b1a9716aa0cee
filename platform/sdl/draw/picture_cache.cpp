#include "platform/sdl/draw/picture_cache.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/draw/draw_primitives.h"

namespace zor {
namespace {

// Unused cached textures go after this many frames, so released pictures do not pile up.
constexpr uint64_t kEvictAfterFrames = 600;
constexpr uint64_t kSweepEveryFrames = 60;

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, DirectSurface& direct)
    : renderer_(renderer), direct_(direct) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

PictureCache::~PictureCache() {
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.item);
    for (auto& [key, cached] : scaled_) SDL_DestroyTexture(cached.item);
    for (auto& [key, cached] : sprites_) SDL_FreeSurface(cached.item);
}

void PictureCache::begin_frame() {
    ++frame_;
    scaled_this_frame_ = 0;
}

void PictureCache::end_frame() {
    evict_unused();
}

SDL_Texture* PictureCache::texture_for(const Picture& picture) {
    const auto it = textures_.find(picture.pixels_id);
    if (it != textures_.end()) {
        it->second.last_used = frame_;
        return it->second.item;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, picture.argb.data(), picture.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    textures_[picture.pixels_id] = {t, frame_};
    return t;
}

namespace {

// Nearest-neighbour, sampling each destination pixel's centre.
void scale_into(const Picture& picture, int w, int h, void* pixels, int pitch) {
    std::vector<int> column(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        column[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * picture.width /
                                     (2 * static_cast<int64_t>(w)));
    for (int y = 0; y < h; ++y) {
        const int sy = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * picture.height /
                                        (2 * static_cast<int64_t>(h)));
        const uint32_t* src = picture.argb.data() + static_cast<size_t>(sy) * picture.width;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                static_cast<size_t>(y) * pitch);
        for (int x = 0; x < w; ++x) out[x] = src[column[x]];
    }
}

bool has_pixels(const Picture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.argb.size() >= static_cast<size_t>(picture.width) * picture.height;
}

// Larger than this, a picture is left to SDL to scale as it draws.
constexpr int kMaxScaledPixels = 1 << 20;
constexpr int kMaxScaledPerFrame = 16;
// From this many pixels, an opaque picture is not kept scaled.
constexpr int kDrawnScaledFrom = 64 * 64;  // a picture resized every frame is left to SDL

}  // namespace

SDL_Surface* PictureCache::sprite_for(const Picture& picture, int w, int h) {
    const auto key = std::make_tuple(picture.pixels_id, w, h);
    if (const auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.last_used = frame_;
        return it->second.item;
    }
    if (static_cast<int64_t>(w) * h > kMaxScaledPixels || scaled_this_frame_ >= kMaxScaledPerFrame)
        return nullptr;
    ++scaled_this_frame_;
    const bool any_clear = std::any_of(picture.argb.begin(), picture.argb.end(),
                                       [](uint32_t argb) { return (argb >> 24) == 0; });
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, 32, any_clear ? Uint32{SDL_PIXELFORMAT_ARGB8888} : direct_.opaque_format());
    if (!s) return nullptr;
    scale_into(picture, w, h, s->pixels, s->pitch);
    if (any_clear) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        // Run-length coded, a copy skips the clear runs and moves the opaque ones whole,
        // instead of testing every pixel; the coded form replaces the pixels.
        SDL_SetSurfaceRLE(s, 1);
    } else {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // a plain copy, row by row
    }
    sprites_.emplace(key, CachedSurface{s, frame_});
    return s;
}

void PictureCache::draw(const Picture& given, const SDL_Rect& dst) {
    if (empty(dst)) return;
    const Picture& picture = shown_at(given, dst.w, dst.h);
    if (!has_pixels(picture)) return;
    if (direct_.available()) {
        // A large opaque picture (the title's) is scaled straight into the surface each time
        // it is drawn: kept scaled, it would hold as many pixels as the window.
        if (picture.width * picture.height >= kDrawnScaledFrom &&
            std::none_of(picture.argb.begin(), picture.argb.end(),
                         [](uint32_t argb) { return (argb >> 24) == 0; }) &&
            direct_.copy_scaled(picture.argb.data(), picture.width, picture.height, dst))
            return;
        if (SDL_Surface* sprite = sprite_for(picture, dst.w, dst.h)) {
            direct_.copy(sprite, dst);
            return;
        }
    }
    // The software renderer scales a blended copy through its slowest path (several times
    // the cost of a plain one), so each size a picture is shown at is made once.
    const bool rescale = software_ && (dst.w != picture.width || dst.h != picture.height) &&
                         static_cast<int64_t>(dst.w) * dst.h <= kMaxScaledPixels;
    if (rescale) {
        const auto key = std::make_tuple(picture.pixels_id, dst.w, dst.h);
        auto it = scaled_.find(key);
        if (it == scaled_.end() && scaled_this_frame_ < kMaxScaledPerFrame) {
            ++scaled_this_frame_;
            // Scaled straight into the texture's own pixels: no second full copy is held.
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, dst.w, dst.h);
            void* pixels = nullptr;
            int pitch = 0;
            if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
                scale_into(picture, dst.w, dst.h, pixels, pitch);
                SDL_UnlockTexture(t);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                it = scaled_.emplace(key, CachedTexture{t, frame_}).first;
            } else if (t) {
                SDL_DestroyTexture(t);
            }
        }
        if (it != scaled_.end()) {
            it->second.last_used = frame_;
            SDL_RenderCopy(renderer_, it->second.item, nullptr, &dst);
            return;
        }
    }
    if (SDL_Texture* t = texture_for(picture)) SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

// Destroys and forgets every texture last used before `oldest_kept`.
void PictureCache::drop_used_before(uint64_t oldest_kept) {
    const auto drop = [oldest_kept](auto& cache, auto destroy) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.last_used < oldest_kept) {
                destroy(it->second.item);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(textures_, SDL_DestroyTexture);
    drop(scaled_, SDL_DestroyTexture);
    drop(sprites_, SDL_FreeSurface);
}

void PictureCache::keep_only_this_frame() {
    drop_used_before(frame_);
}

void PictureCache::evict_unused() {
    if (frame_ % kSweepEveryFrames != 0 || frame_ <= kEvictAfterFrames) return;
    drop_used_before(frame_ - kEvictAfterFrames);
}

}  // namespace zor
