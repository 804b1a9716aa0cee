/*
 * Writes and reads whole PNG files through libpng's simplified API, with pixels as 32-bit ARGB
 * words on either byte order. Both functions return false with a message in error when libpng
 * fails.
 */
#include "platform/sdl/png_file.h"

#include <png.h>

#include <bit>
#include <cstring>

namespace zor {
namespace {

// 0xAARRGGBB words as bytes in memory.
constexpr png_uint_32 kArgbWords =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// The simplified API requires a zeroed structure with its version set before the first call.
png_image blank_image() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

}  // namespace

bool write_png_argb(const std::string& path, int w, int h, const void* pixels, int pitch,
                    std::string& error) {
    png_image image = blank_image();
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    // On a little-endian machine the word 0x80FF0000 lies in memory as 00 00 FF 80, which is blue,
    // green, red, alpha.
    image.format = kArgbWords;
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels, pitch, nullptr)) return true;
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
}

bool read_png_argb(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb,
                   std::string& error) {
    png_image image = blank_image();
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    image.format = kArgbWords;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    // A row stride of 0 means tightly packed rows, matching the buffer of width times height
    // words.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // The outputs are set only after a full decode, so a failed read leaves the caller's size and
    // pixels as they were.
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    argb = std::move(pixels);
    return true;
}

}  // namespace zor
