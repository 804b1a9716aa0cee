// Laid-out text rendered once as glyph coverage, kept while it is shown, coloured as drawn.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/sdl/draw/direct_surface.h"
#include "platform/sdl/text/coverage_runs.h"
#include "platform/sdl/text/sdl_fonts.h"

namespace zor {

struct TextBlock {
    int w = 0, h = 0;
    uint64_t last_used = 0;
    SDL_Rect ink{0, 0, 0, 0};  // where its glyphs cover any pixel, in the block
    Color color = 0;           // the colour it is drawn in
    Color background = -1;     // composed onto this solid colour, or blended (-1)
    CoverageRuns coverage;     // all that is kept of the glyphs
    // Only where the text cannot be drawn straight into the surface: its pixels in the
    // colour they were last drawn in.
    mutable SDL_Texture* texture = nullptr;
    mutable Color texture_color = 0;
};

class TextCache {
public:
    // `recolour`: a blended text keeps one block whatever its colour (else one a colour, which
    // tests compare it with).
    TextCache(SDL_Renderer* renderer, DirectSurface& direct, bool recolour);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Lines broken at line feeds and wrapped to wrap_width (0: no wrapping), aligned among
    // themselves; over a known solid background (-1: none) composed onto it and opaque. Only
    // the lines that start above `seen_height` pixels (0: all), which left-aligned text drawn
    // from the top of a bounded area needs. A second copy of a text drawn in the same frame
    // in another colour gets a block of its own. Null when there is nothing to draw.
    const TextBlock* get(const SizedFont* font, const std::string& text, Color color,
                         Color background, int wrap_width, Alignment alignment,
                         int seen_height = 0);
    // The block in its colour with its top-left corner at (x, y), within the renderer's clip.
    void draw(const TextBlock& block, int x, int y);
    void begin_frame() { ++frame_; }
    // Texts unused for many frames go, so old captions do not wait for the bound.
    void end_frame();
    // Every text the frame just drawn did not use goes: another screen has been drawn whole.
    void keep_only_this_frame();
    // The bytes the texts hold: their coverage and any textures.
    size_t bytes() const { return bytes_; }
    // How many times a kept texture has been recoloured.
    uint64_t recolours() const { return recolours_; }

    // Room for every text of the largest screen at scale 8 (the help's, 11 MB) or for the hub's
    // pulsing banner at every size it takes (10 MB), which a smaller bound would render anew on
    // every tick, with room to spare for an arena's captions.
    static constexpr size_t kMaxBytes = 32u << 20;

private:
    using TextKey = std::tuple<const SizedFont*, std::string, Color, Color, int, Alignment, int>;
    // The same key over the caller's text, so a frame's lookups copy no strings.
    using TextProbe =
        std::tuple<const SizedFont*, std::string_view, Color, Color, int, Alignment, int>;
    // Keys and probes ordered alike, each seen as a probe (a tuple holding a string and one
    // holding a view do not compare as they are everywhere).
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return as_probe(a) < as_probe(b);
        }
        template <class K>
        static TextProbe as_probe(const K& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k),
                    std::get<4>(k), std::get<5>(k), std::get<6>(k)};
        }
    };

    TextBlock render(const SizedFont* font, const std::string& text, Color color, Color background,
                     int wrap_width, Alignment alignment, int seen_height);
    // Colours the visible part into the scratch rows and copies them into the surface.
    void draw_straight(const TextBlock& block, const SDL_Rect& dst);
    // The block's texture in its colour, made or recoloured as needed.
    SDL_Texture* texture_of(const TextBlock& block);
    // Drops the least recently used texts until `needed` more bytes fit the bound.
    void make_room(size_t needed);
    void drop(const TextBlock& block);

    SDL_Renderer* renderer_;
    DirectSurface& direct_;
    std::map<TextKey, TextBlock, KeyOrder> texts_;
    size_t bytes_ = 0;
    bool recolour_;
    bool rendered_since_sweep_ = false;
    uint64_t frame_ = 0;
    uint64_t recolours_ = 0;
    // A few rows of pixels a drawn text is coloured into on its way to the surface: one
    // window-wide strip, whatever the texts' number and size.
    SDL_Surface* scratch_[2] = {nullptr, nullptr};  // blended, opaque
    std::vector<uint8_t> row_;                      // one row's coverage on its way there
};

}  // namespace zor
