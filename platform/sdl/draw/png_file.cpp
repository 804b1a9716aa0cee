/*
 * Encodes 32-bit pixels to PNG files and decodes them back through libpng's simplified png_image
 * interface. Both directions hold the whole file in memory: writing encodes first and then hands
 * the bytes to write_whole_file, reading loads the bytes and then decodes them. Failures come back
 * as false with a text in error.
 */
#include "platform/sdl/draw/png_file.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/formats/port_messages.h"
#include "platform/os/file_read.h"
#include "platform/os/file_write.h"

namespace zor {
namespace {

// 0xAARRGGBB words as bytes in memory.
constexpr png_uint_32 kArgbWords =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

png_image blank_image() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

}  // namespace

bool write_png_argb(const std::string& path, int w, int h, const void* pixels, int pitch,
                    std::string& error, WriteTo to) {
    png_image image = blank_image();
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = kArgbWords;
    // Made in memory, then written by code that checks every step and leaves no half file.
    png_alloc_size_t size = 0;
    // Given no buffer, libpng encodes just to count the bytes, which sizes the string for the real
    // encoding in the second call.
    if (!png_image_write_get_memory_size(image, size, 0, pixels, pitch, nullptr)) {
        error = message(Message::picture_cannot_encode, {image.message});
        png_image_free(&image);
        return false;
    }
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, pitch, nullptr)) {
        error = message(Message::picture_cannot_encode, {image.message});
        png_image_free(&image);
        return false;
    }
    png.resize(size);
    if (write_whole_file(path, png, error, to)) return true;
    error = message(Message::picture_cannot_write, {path, error});
    return false;
}

bool read_png_argb(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb,
                   std::string& error) {
    constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    std::string bytes, why;
    if (read_regular_file(path, kMaxBytes, bytes, why) != FileRead::ok) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    png_image image = blank_image();
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    // begin_read put the file's own format here; overwriting it makes finish_read convert grey,
    // palette or RGB files to the same four-byte words.
    image.format = kArgbWords;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Set only after a complete decode, so a failed read leaves w, h and argb as they were.
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    argb = std::move(pixels);
    return true;
}

}  // namespace zor
