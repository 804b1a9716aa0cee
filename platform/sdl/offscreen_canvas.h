// A form drawn into memory through the software renderer, for benchmarks and tools.
#pragma once

#include <memory>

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zor
