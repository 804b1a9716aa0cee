// A form drawn into memory through the software renderer, for benchmarks and tools.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zor {

class Form;

class OffscreenCanvas {
public:
    OffscreenCanvas(int width_px, int height_px);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const;
    void draw(const Form& form, int scale);
    // Redraws only what changed since the last draw, as the window does.
    void draw_changes(const Form& form, int scale);
    // The picture as 0xAARRGGBB words, row by row.
    std::vector<uint32_t> pixels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zor
