#include "platform/sdl/text/text_cache.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/os/freed_memory.h"
#include "platform/sdl/text/coverage_colour.h"
#include "platform/sdl/text/text_layout.h"

namespace zor {
namespace {

// Blended text is its colour under an alpha that does not depend on the colour, so a caption
// whose colour changes keeps its coverage and is drawn in the new colour: the same pixels as
// text rendered in that colour. (Colour modulation of a white texture is not: SDL's software
// blitter rounds a modulated blend differently, off by one in hundreds of pixels.)
constexpr Color kAnyColour = -1;

// A text still shown is drawn again at least in every whole frame (each 64th), so one unused
// for three times that is not on screen: a score long since passed.
constexpr uint64_t kEvictAfterFrames = 192;
constexpr uint64_t kSweepEveryFrames = 60;

// Rows coloured at a time on the way to the surface.
constexpr int kScratchRows = 16;

size_t bytes_of(const TextBlock& block) {
    return block.coverage.bytes() +
           (block.texture ? static_cast<size_t>(block.w) * static_cast<size_t>(block.h) * 4 : 0);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, DirectSurface& direct, bool recolour)
    : renderer_(renderer), direct_(direct), recolour_(recolour) {}

TextCache::~TextCache() {
    for (auto& [key, block] : texts_)
        if (block.texture) SDL_DestroyTexture(block.texture);
    for (SDL_Surface* scratch : scratch_)
        if (scratch) SDL_FreeSurface(scratch);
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
        // text's white copy under it) keeps a block of each colour, so that a texture of it
        // is not recoloured each way each frame.
        const auto own = find(color);
        if (own != texts_.end() || it->second.last_used == frame_) {
            recolourable = false;
            it = own;
        }
    }
    const Color key_color = recolourable ? kAnyColour : color;
    if (it == texts_.end()) {
        TextBlock block =
            render(sized, text, color, background, wrap_width, alignment, seen_height);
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
    found.color = color;
    if (found.w <= 0) return nullptr;
    return &found;
}

void TextCache::draw(const TextBlock& block, int x, int y) {
    const SDL_Rect dst{x, y, block.w, block.h};
    if (direct_.available()) {
        draw_straight(block, dst);
        return;
    }
    if (SDL_Texture* texture = texture_of(block)) SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

void TextCache::draw_straight(const TextBlock& block, const SDL_Rect& dst) {
    SDL_Rect seen = dst;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&clip, &dst, &seen)) return;
    }
    // One strip for each blend mode: setting a surface's mode makes SDL map its copies anew,
    // which allocates.
    const bool opaque = block.background >= 0;
    SDL_Surface*& scratch = scratch_[opaque ? 1 : 0];
    if (!scratch || scratch->w < seen.w) {
        if (scratch) SDL_FreeSurface(scratch);
        scratch =
            SDL_CreateRGBSurfaceWithFormat(0, seen.w, kScratchRows, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scratch) return;
        SDL_SetSurfaceBlendMode(scratch, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    // Each pixel's blend is its own, so strips come out as the whole block copied at once.
    const CoverageColours colours(block.color, block.background);
    row_.resize(static_cast<size_t>(seen.w));
    for (int top = seen.y; top < seen.y + seen.h; top += kScratchRows) {
        const int rows = std::min(kScratchRows, seen.y + seen.h - top);
        for (int r = 0; r < rows; ++r) {
            block.coverage.row(top + r - dst.y, seen.x - dst.x, seen.w, row_.data());
            colours.colour(row_.data(), seen.w,
                           reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(scratch->pixels) +
                                                       static_cast<ptrdiff_t>(r) * scratch->pitch));
        }
        direct_.copy(scratch, {0, 0, seen.w, rows}, {seen.x, top, seen.w, rows});
    }
}

SDL_Texture* TextCache::texture_of(const TextBlock& block) {
    if (block.texture && block.texture_color == block.color) return block.texture;
    const bool made = !block.texture;
    if (made) {
        block.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, block.w, block.h);
        if (!block.texture) return nullptr;
        SDL_SetTextureBlendMode(block.texture,
                                block.background >= 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const size_t bytes = static_cast<size_t>(block.w) * static_cast<size_t>(block.h) * 4;
        make_room(bytes);
        bytes_ += bytes;
    } else {
        ++recolours_;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(block.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    const CoverageColours colours(block.color, block.background);
    row_.resize(static_cast<size_t>(block.w));
    for (int y = 0; y < block.h; ++y) {
        block.coverage.row(y, 0, block.w, row_.data());
        colours.colour(row_.data(), block.w,
                       reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                   static_cast<ptrdiff_t>(y) * pitch));
    }
    SDL_UnlockTexture(block.texture);
    block.texture_color = block.color;
    return block.texture;
}

void TextCache::drop(const TextBlock& block) {
    bytes_ -= bytes_of(block);
    if (block.texture) SDL_DestroyTexture(block.texture);
    block.texture = nullptr;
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
        drop(oldest->second);
        texts_.erase(oldest);
    }
}

TextBlock TextCache::render(const SizedFont* sized, const std::string& text, Color color,
                            Color background, int wrap_width, Alignment alignment,
                            int seen_height) {
    TTF_Font* font = sized->use();
    TextBlock block;
    block.last_used = frame_;
    block.color = color;
    block.background = background;
    const int line_height = std::max(1, TTF_FontHeight(font));
    const size_t max_lines =
        seen_height > 0 ? static_cast<size_t>((seen_height + line_height - 1) / line_height)
                        : std::numeric_limits<size_t>::max();
    const std::vector<std::string> lines =
        layout_lines(fit_count(*sized), text, wrap_width, max_lines);
    std::vector<SDL_Surface*> rendered;
    int w = 0, h = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = render_line_coverage(*sized, lines[i]);
        rendered.push_back(s);
        if (s) {
            w = std::max(w, s->w);
            h = std::max(h, static_cast<int>(i) * line_height + s->h);
        }
    }
    if (w > 0 && h > 0) {
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (size_t i = 0; i < rendered.size(); ++i) {
            const SDL_Surface* s = rendered[i];
            if (!s) continue;
            int x = 0;
            if (alignment == Alignment::Center) x = (w - s->w) / 2;
            if (alignment == Alignment::Right) x = w - s->w;
            const int y0 = static_cast<int>(i) * line_height;
            // Lines may overlap by a row or two; the stronger coverage wins.
            for (int y = 0; y < s->h && y0 + y < h; ++y) {
                const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
                uint8_t* dst = coverage.data() + static_cast<size_t>(y0 + y) * w + x;
                for (int px = 0; px < s->w; ++px) dst[px] = std::max(dst[px], src[px]);
            }
        }
        int left = w, top = h, right = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = coverage.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                if (row[x]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        if (right >= 0) block.ink = {left, top, right - left + 1, bottom - top + 1};
        block.coverage = CoverageRuns(coverage.data(), w, h);
        block.w = w;
        block.h = h;
    }
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return block;
}

void TextCache::keep_only_this_frame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.last_used != frame_) {
            drop(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // The next screen's texts may be narrower.
    for (SDL_Surface*& scratch : scratch_) {
        if (scratch) SDL_FreeSurface(scratch);
        scratch = nullptr;
    }
    row_ = {};
}

void TextCache::end_frame() {
    // Rendering leaves its scratch surfaces' pages among the kept texts.
    if (rendered_since_sweep_) release_freed_memory();
    rendered_since_sweep_ = false;
    if (frame_ % kSweepEveryFrames != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.last_used > kEvictAfterFrames) {
            drop(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zor
