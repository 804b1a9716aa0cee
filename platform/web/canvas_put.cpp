#include "platform/web/canvas_put.h"

#include <emscripten.h>

#include <type_traits>

namespace zor {
namespace {

// One image the size of the canvas mirrors the window's pixels; each changed rectangle is
// copied into it with its alpha made opaque and put as that image's dirty rectangle.
// clang-format off
EM_JS(void, zor_put_rects,
      (const uint32_t* pixels, int pitch, int w, int h, const int* rects, int count), {
          const canvas = Module.canvas;
          let put = Module.zorCanvasPut;
          if (!put || put.canvas !== canvas)
              put = Module.zorCanvasPut = {
                  canvas, context: canvas.getContext("2d", {alpha: false})};
          if (!put.image || put.image.width !== w || put.image.height !== h) {
              put.image = put.context.createImageData(w, h);
              put.words = new Uint32Array(put.image.data.buffer);
          }
          const words = put.words;
          const heap = HEAPU32;
          for (let i = 0; i < count; ++i) {
              const at = (rects >> 2) + 4 * i;
              const x = HEAP32[at], y = HEAP32[at + 1], rw = HEAP32[at + 2], rh = HEAP32[at + 3];
              for (let row = y; row < y + rh; ++row) {
                  const from = ((pixels + row * pitch) >> 2) + x, to = row * w + x;
                  for (let k = 0; k < rw; ++k) words[to + k] = heap[from + k] | 0xff000000;
              }
              put.context.putImageData(put.image, 0, 0, x, y, rw, rh);
          }
      });
// clang-format on

}  // namespace

void put_on_canvas(const uint32_t* pixels, int pitch, int w, int h,
                   const std::vector<Rect>& changed) {
    static_assert(std::is_standard_layout_v<Rect> && sizeof(Rect) == 4 * sizeof(int),
                  "the script reads each rectangle as four ints");
    zor_put_rects(pixels, pitch, w, h, reinterpret_cast<const int*>(changed.data()),
                  static_cast<int>(changed.size()));
}

}  // namespace zor
