#include "platform/sdl/text/text_cache.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/os/freed_memory.h"
#include "platform/sdl/text/text_layout.h"

namespace zor {
namespace {

// Blended text is its colour under an alpha that does not depend on the colour, so a caption
// whose colour changes keeps its texture with the colour written in anew: the same pixels as a
// texture rendered in that colour. (Colour modulation of a white texture is not: SDL's software
// blitter rounds a modulated blend differently, off by one in hundreds of pixels.)
constexpr Color kAnyColour = -1;

// A text still shown is drawn again at least in every whole frame (each 64th), so one unused
// for three times that is not on screen: a score long since passed.
constexpr uint64_t kEvictAfterFrames = 192;
constexpr uint64_t kSweepEveryFrames = 60;

size_t bytes_of(const TextBlock& block) {
    return static_cast<size_t>(block.w) * static_cast<size_t>(block.h) * 4 + block.coverage.size();
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, bool recolour)
    : renderer_(renderer), recolour_(recolour) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextCache::~TextCache() {
    for (auto& [key, block] : texts_)
        if (block.texture) SDL_DestroyTexture(block.texture);
}

const TextBlock* TextCache::get(const SizedFont* sized, const std::string& text, Color color,
                                Color background, int wrap_width, Alignment alignment,
                                int seen_height) {
    if (!sized || text.empty()) return nullptr;
    const auto find = [&](Color key_color) {
        return texts_.find(
            TextProbe{sized, text, key_color, background, wrap_width, alignment, seen_height});
    };
    bool recolourable = recolour_ && background < 0;
    auto it = find(recolourable ? kAnyColour : color);
    if (recolourable && it != texts_.end() && it->second.color != color) {
        // The same caption shown in two colours at once (one on each side, or a disabled
        // text's white copy under it) keeps a texture of each colour, not a recolour each way
        // each frame.
        const auto own = find(color);
        if (own != texts_.end() || it->second.last_used == frame_) {
            recolourable = false;
            it = own;
        }
    }
    const Color key_color = recolourable ? kAnyColour : color;
    if (it == texts_.end()) {
        TextBlock block = render(sized, text, color, background, wrap_width, alignment, seen_height,
                                 recolourable);
        rendered_since_sweep_ = true;
        make_room(bytes_of(block));
        bytes_ += bytes_of(block);
        it = texts_
                 .emplace(TextKey{sized, text, key_color, background, wrap_width, alignment,
                                  seen_height},
                          std::move(block))
                 .first;
    }
    TextBlock& found = it->second;
    found.last_used = frame_;
    if (!found.texture) return nullptr;
    if (found.color != color) {
        recolour(found, color);
        ++recolours_;
    }
    return &found;
}

void TextCache::make_room(size_t needed) {
    // The least recently used go first; what this frame has drawn stays, as its caller may
    // still hold it.
    while (bytes_ + needed > kMaxBytes) {
        auto oldest = texts_.end();
        for (auto it = texts_.begin(); it != texts_.end(); ++it)
            if (it->second.last_used != frame_ &&
                (oldest == texts_.end() || it->second.last_used < oldest->second.last_used))
                oldest = it;
        if (oldest == texts_.end()) return;
        bytes_ -= bytes_of(oldest->second);
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        texts_.erase(oldest);
    }
}

void TextCache::recolour(TextBlock& block, Color color) const {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(block.texture, nullptr, &pixels, &pitch) != 0) return;
    const uint32_t rgb = static_cast<uint32_t>(red_of(color)) << 16 |
                         static_cast<uint32_t>(green_of(color)) << 8 |
                         static_cast<uint32_t>(blue_of(color));
    const uint8_t* kept = block.coverage.empty() ? nullptr : block.coverage.data();
    for (int y = 0; y < block.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < block.w; ++x) {
            const uint32_t alpha = kept ? *kept++ : row[x] >> 24;
            row[x] = alpha ? alpha << 24 | rgb : 0;
        }
    }
    SDL_UnlockTexture(block.texture);
    block.color = color;
}

TextBlock TextCache::render(const SizedFont* sized, const std::string& text, Color color,
                            Color background, int wrap_width, Alignment alignment, int seen_height,
                            bool recolourable) {
    TTF_Font* font = sized->use();
    TextBlock block;
    block.last_used = frame_;
    const int line_height = std::max(1, TTF_FontHeight(font));
    const size_t max_lines =
        seen_height > 0 ? static_cast<size_t>((seen_height + line_height - 1) / line_height)
                        : std::numeric_limits<size_t>::max();
    const std::vector<std::string> lines =
        layout_lines(fit_count(*sized), text, wrap_width, max_lines);
    const SDL_Color ink{static_cast<Uint8>(red_of(color)), static_cast<Uint8>(green_of(color)),
                        static_cast<Uint8>(blue_of(color)), 255};
    std::vector<SDL_Surface*> rendered;
    int w = 0, h = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = render_line(*sized, lines[i], ink);
        rendered.push_back(s);
        if (s) {
            w = std::max(w, s->w);
            h = std::max(h, static_cast<int>(i) * line_height + s->h);
        }
    }
    // One line is its own block: no copy to compose it into.
    const bool alone = rendered.size() == 1;
    SDL_Surface* out =
        alone ? rendered[0]
              : (w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)
                       : nullptr);
    if (out) {
        for (size_t i = 0; i < rendered.size() && !alone; ++i) {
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
                for (int px = 0; px < s->w; ++px)
                    if ((src[px] >> 24) > (dst[px] >> 24)) dst[px] = src[px];
            }
        }
        int left = w, top = h, right = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < w; ++x)
                if (row[x] >> 24) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        if (right >= 0) block.ink = {left, top, right - left + 1, bottom - top + 1};
        if (background >= 0) {
            const int fg[3] = {red_of(color), green_of(color), blue_of(color)};
            const int bg[3] = {red_of(background), green_of(background), blue_of(background)};
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                        y * out->pitch);
                for (int x = 0; x < w; ++x) {
                    const int a = static_cast<int>(row[x] >> 24);
                    uint32_t px = 0xFF000000u;
                    for (int ch = 0; ch < 3; ++ch)
                        px |= static_cast<uint32_t>((fg[ch] * a + bg[ch] * (255 - a) + 127) / 255)
                              << (16 - 8 * ch);
                    row[x] = px;
                }
            }
        }
        block.color = color;
        if (recolourable) {
            block.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, w, h);
            if (block.texture) SDL_UpdateTexture(block.texture, nullptr, out->pixels, out->pitch);
            if (block.texture && !software_) {
                block.coverage.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
                for (int y = 0; y < h; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(out->pixels) + y * out->pitch);
                    for (int x = 0; x < w; ++x)
                        block.coverage[static_cast<size_t>(y) * w + x] =
                            static_cast<uint8_t>(row[x] >> 24);
                }
            }
        } else {
            block.texture = SDL_CreateTextureFromSurface(renderer_, out);
        }
        if (block.texture) {
            SDL_SetTextureBlendMode(block.texture,
                                    background >= 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            block.w = w;
            block.h = h;
        }
        if (!alone) SDL_FreeSurface(out);
    }
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return block;
}

void TextCache::keep_only_this_frame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.last_used != frame_) {
            bytes_ -= bytes_of(it->second);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::end_frame() {
    // Rendering leaves its scratch surfaces' pages among the kept textures.
    if (rendered_since_sweep_) release_freed_memory();
    rendered_since_sweep_ = false;
    if (frame_ % kSweepEveryFrames != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.last_used > kEvictAfterFrames) {
            bytes_ -= bytes_of(it->second);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zor
