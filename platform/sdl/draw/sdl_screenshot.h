// PNG of a form's client area through the software renderer; needs no window or display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file_write.h"

namespace zor {

class Form;

bool save_form_png(const Form& form, const std::string& path, int scale, std::string& error,
                   WriteTo to = WriteTo::replace);

// Reads a PNG as row-major 0xAARRGGBB pixels (for tests that compare pictures).
bool load_png_argb(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb,
                   std::string& error);

}  // namespace zor
