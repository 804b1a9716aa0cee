// An immutable image shared by pointer: assigning it to a sprite copies nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor {

// A box in a picture's own pixels.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Picture {
    std::string name;  // what the headless dump shows, e.g. "kao(3)"
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // row-major, alpha 0 or 255
    uint64_t id = 0;             // unique per picture ever made
    // Shared by the pictures that hold these very pixels (a picture renamed): renderers cache
    // by it, so that such pictures are kept once.
    uint64_t pixels_id = 0;
    // An icon's smaller image, drawn instead where the destination has exactly its size.
    std::shared_ptr<const Picture> small;
    // Around every pixel that is not clear (empty when none is); unknown, so the whole
    // picture, unless the picture came from make_picture.
    std::optional<PixelBox> opaque;

    uint32_t pixel(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

using PictureRef = std::shared_ptr<const Picture>;

// Decodes an XPM held as a C array (one character per pixel or more, "None" transparent,
// colours as #RRGGBB). Throws std::runtime_error on a malformed image.
PictureRef picture_from_xpm(const char* const* xpm, std::string name);

// A new picture with the columns reversed.
PictureRef mirrored(const Picture& source, std::string name);

// The same pixels under another name (the dump tells the two apart, the screen does not).
PictureRef renamed(const PictureRef& source, std::string name);

PictureRef with_small_variant(const PictureRef& large, PictureRef small);

PictureRef make_picture(std::string name, int width, int height, std::vector<uint32_t> argb);

// What shows in a w x h destination: an icon shrunk below its size shows its own small image.
const Picture& shown_at(const Picture& picture, int w, int h);

}  // namespace zor
