// PNG files through libpng alone: loading the whole of SDL2_image (and with it the TIFF, JPEG
// and WebP decoders) for PNG only costs memory at every start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file_write.h"

namespace zor {

// Row-major 0xAARRGGBB pixels, `pitch` bytes from one row to the next (libpng counts 8-bit
// components, which here are bytes).
bool write_png_argb(const std::string& path, int w, int h, const void* pixels, int pitch,
                    std::string& error, WriteTo to = WriteTo::replace);
bool read_png_argb(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb,
                   std::string& error);

}  // namespace zor
