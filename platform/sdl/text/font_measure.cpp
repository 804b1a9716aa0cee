#include "platform/sdl/text/font_measure.h"

#include "platform/sdl/text/sdl_fonts.h"

namespace zor {

FontMeasure::FontMeasure() : fonts_(std::make_unique<FontLibrary>()) {
    std::string problem;
    ok_ = fonts_->covers_japanese(problem);
}

FontMeasure::~FontMeasure() = default;

bool FontMeasure::ok() const {
    return ok_;
}

FitCount FontMeasure::fit(const Font& font, int scale) {
    const SizedFont* sized = fonts_->get(font, scale);
    if (!sized) return [](const char*, int, int&) { return false; };
    // The face is shared by every size of its file, so it is set to this one at each call.
    return fit_count(*sized);
}

int FontMeasure::width(const Font& font, int scale, const std::string& line) {
    const SizedFont* sized = fonts_->get(font, scale);
    return sized ? line_width(*sized, line) : -1;
}

}  // namespace zor
