// The layout's font names mapped to installed fonts, opened at their final pixel size.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/control.h"

namespace zor {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `points` for a picture drawn at `scale` pixels per 15 twips; never null
    // unless no usable font exists at all (reported once).
    TTF_Font* get(const Font& font, int scale);
    // The file the layout's family name resolves to ("" when none).
    std::string file_for(const std::string& family, bool bold);

private:
    TTF_Font* open(const std::string& name, bool bold, int pixels, int style);

    // By (layout name, pixel size, style): what a frame asks for.
    std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> requests_;
    // By (file, pixel size, style): each font opened once.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;
    std::map<std::pair<std::string, bool>, std::string> files_;
    bool reported_missing_ = false;
};

}  // namespace zor
