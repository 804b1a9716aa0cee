// A form drawn into memory through the software renderer, for benchmarks and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zor {

class Form;

class OffscreenCanvas {
public:
    // `recolour_text`: a blended text whose colour changes keeps its texture, recoloured, as
    // the window draws it; false renders it anew in each colour, for comparing the two.
    // `renderer_only`: pictures and the background drawn through the renderer too, not
    // straight into its surface as the window draws them, for comparing the two.
    // `in_window`: drawn as a window draws, by a hidden window's renderer into its surface
    // (whose pixels have no alpha: the top byte is left as it comes).
    OffscreenCanvas(int width_px, int height_px, bool recolour_text = true,
                    bool renderer_only = false, bool in_window = false);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const;
    void draw(const Form& form, int scale);
    // Redraws only what changed since the last draw, as the window does.
    void draw_changes(const Form& form, int scale);
    // What the rendered texts hold in textures.
    size_t text_cache_bytes() const;
    // How many times a kept text was recoloured.
    uint64_t text_recolours() const;
    // The most they may hold.
    static size_t text_cache_bound();
    // The picture as 0xAARRGGBB words, row by row.
    std::vector<uint32_t> pixels() const;
    // From now on, also keeps what a display holds that is sent only the parts each frame says
    // changed, as the window sends them (a copy a frame, so only where it is compared).
    void keep_shown();
    std::vector<uint32_t> shown_pixels() const;

private:
    void draw_frame(const Form& form, int scale, bool whole);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zor
