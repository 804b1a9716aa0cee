/*
 * Renders each text once into an SDL texture and keeps it under its font, string, colours, wrap
 * width, alignment and seen height. A lookup that misses goes through render, which lays out the
 * lines, merges them into one surface, composes that onto a solid background if there is one, and
 * uploads it. Lookups stamp entries with the current frame, and end_frame uses those stamps to
 * destroy textures long unused. The cache owns the textures, so a returned block must not be held
 * across the sweep that drops it.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/sdl/text_layout.h"

namespace zor {
namespace {

// Unused texts go after this many frames, so old captions do not pile up.
constexpr uint64_t kEvictAfterFrames = 600;
constexpr uint64_t kSweepEveryFrames = 60;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
    // SDL frees a renderer's textures along with it, so the cache has to go before the renderer
    // does.
    for (auto& [key, block] : texts_)
        if (block.texture) SDL_DestroyTexture(block.texture);
}

const TextBlock* TextCache::get(const SizedFont* sized, const std::string& text, Color color,
                                Color background, int wrap_width, Alignment alignment,
                                int seen_height) {
    if (!sized || text.empty()) return nullptr;
    auto it =
        texts_.find(TextProbe{sized, text, color, background, wrap_width, alignment, seen_height});
    if (it != texts_.end()) {
        it->second.last_used = frame_;
        // An entry without a texture records that rendering gave nothing. It returns null at once
        // instead of trying again, for as long as it stays in the map.
        return it->second.texture ? &it->second : nullptr;
    }
    TextBlock block = render(sized, text, color, background, wrap_width, alignment, seen_height);
    const auto stored = texts_.emplace(
        TextKey{sized, text, color, background, wrap_width, alignment, seen_height}, block);
    return stored.first->second.texture ? &stored.first->second : nullptr;
}

TextBlock TextCache::render(const SizedFont* sized, const std::string& text, Color color,
                            Color background, int wrap_width, Alignment alignment,
                            int seen_height) {
    TTF_Font* font = sized->use();
    TextBlock block;
    block.last_used = frame_;
    const int line_height = std::max(1, TTF_FontHeight(font));
    const size_t max_lines =
        seen_height > 0 ? static_cast<size_t>((seen_height + line_height - 1) / line_height)
                        : std::numeric_limits<size_t>::max();
    const std::vector<std::string> lines =
        layout_lines(fit_count(font), text, wrap_width, max_lines);
    const SDL_Color ink{static_cast<Uint8>(red_of(color)), static_cast<Uint8>(green_of(color)),
                        static_cast<Uint8>(blue_of(color)), 255};
    std::vector<SDL_Surface*> rendered;
    int w = 0, h = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = nullptr;
        // An empty or failed line still takes a null slot, so that the index gives each later line
        // its vertical position.
        if (!lines[i].empty()) {
            if (SDL_Surface* raw = TTF_RenderUTF8_Blended(font, lines[i].c_str(), ink)) {
                // One known format puts alpha in the top byte, which the merging and composing
                // below rely on.
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        rendered.push_back(s);
        if (s) {
            w = std::max(w, s->w);
            // The last line counts at its full surface height: three lines spaced 20 apart with
            // surfaces 22 high need 62 rows. Empty lines at the end add none.
            h = std::max(h, static_cast<int>(i) * line_height + s->h);
        }
    }
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out) {
        for (size_t i = 0; i < rendered.size(); ++i) {
            const SDL_Surface* s = rendered[i];
            if (!s) continue;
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
                // The new surface starts as zeros, so any covered pixel replaces the empty one; on
                // equal alpha the earlier line stays.
                for (int px = 0; px < s->w; ++px)
                    if ((src[px] >> 24) > (dst[px] >> 24)) dst[px] = src[px];
            }
        }
        if (background >= 0) {
            const int fg[3] = {red_of(color), green_of(color), blue_of(color)};
            const int bg[3] = {red_of(background), green_of(background), blue_of(background)};
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                        y * out->pitch);
                for (int x = 0; x < w; ++x) {
                    const int a = static_cast<int>(row[x] >> 24);
                    uint32_t px = 0xFF000000u;
                    // Adding 127 rounds the division to nearest: foreground 200 over background
                    // 100 at alpha 50 is 119.6 and gives 120. Alpha 0 gives exactly the
                    // background. The shift puts red at bit 16, green at 8 and blue at 0.
                    for (int ch = 0; ch < 3; ++ch)
                        px |= static_cast<uint32_t>((fg[ch] * a + bg[ch] * (255 - a) + 127) / 255)
                              << (16 - 8 * ch);
                    row[x] = px;
                }
            }
        }
        block.texture = SDL_CreateTextureFromSurface(renderer_, out);
        if (block.texture) {
            // Composed pixels are already opaque, so they are copied without blending.
            SDL_SetTextureBlendMode(block.texture,
                                    background >= 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            block.w = w;
            block.h = h;
        }
        SDL_FreeSurface(out);
    }
    // The null slots are fine here, as SDL_FreeSurface ignores null.
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return block;
}

void TextCache::end_frame() {
    if (frame_ % kSweepEveryFrames != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Sweeps run only on multiples of 60, so a text last used in frame 30 passes the limit at
        // 631 but goes at 660.
        if (frame_ - it->second.last_used > kEvictAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zor
