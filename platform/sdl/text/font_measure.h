// The desktop's fonts measuring text, for code that sees no SDL: the tests and benchmarks of
// the text layout.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/control.h"
#include "platform/sdl/text/text_layout.h"

namespace zor {

class FontLibrary;

class FontMeasure {
public:
    FontMeasure();
    ~FontMeasure();
    FontMeasure(const FontMeasure&) = delete;
    FontMeasure& operator=(const FontMeasure&) = delete;

    // False when no font covers Japanese.
    bool ok() const;
    // The count the layout asks for, in the font as drawn at `scale`.
    FitCount fit(const Font& font, int scale);
    // A line's width in pixels in that font.
    int width(const Font& font, int scale, const std::string& line);

private:
    std::unique_ptr<FontLibrary> fonts_;
    bool ok_ = false;
};

}  // namespace zor
