// The layout's font names mapped to installed fonts, opened at their final pixel size.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/control.h"

namespace zor {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `points` for a picture drawn at `scale` pixels per 15 twips: the layout
    // font's substitute, else any installed font that covers Japanese; null only when none
    // does (reported once).
    TTF_Font* get(const Font& font, int scale);
    // Whether text can be drawn at all; false with the one line to tell the user. Screens
    // without text are no use, so a caller stops there.
    bool covers_japanese(std::string& problem);
    // The file the layout's family name resolves to ("" when none).
    std::string file_for(const std::string& family, bool bold);

private:
    TTF_Font* open(const std::string& name, bool bold, int pixels, int style);
    TTF_Font* open_file(const std::string& file, int pixels, int style);

    // By (layout name, pixel size, style): what a frame asks for.
    std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> requests_;
    // By (file, pixel size, style): each font opened once.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;
    std::map<std::pair<std::string, bool>, std::string> files_;
    std::vector<std::string> fallbacks_;
    bool fallbacks_listed_ = false;
    bool reported_missing_ = false;
    bool reported_unopened_ = false;
};

}  // namespace zor
