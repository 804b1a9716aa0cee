// The layout's font names mapped to installed fonts, opened at their final pixel size.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/forms/control.h"
#include "platform/os/mapped_file.h"
#include "platform/sdl/text/text_layout.h"

namespace zor {

// A font file opened once: FreeType holds one copy of its tables, whatever sizes are used.
struct FontFace {
    TTF_Font* font = nullptr;
    int pixels = 0;  // the size and style the face is set to now
    int style = 0;
    int own_style = 0;                 // the file's: bold where the face is a bold one
    std::unique_ptr<MappedFile> file;  // what the face reads, while it is open
};

// One size and style of a shared face.
class SizedFont {
public:
    // The face set to this size and style; stays so until another size of the file is used.
    TTF_Font* use() const;
    // A bold of a face that has none of its own: the plain glyph drawn again this many pixels
    // to the right, each glyph as much wider. 0 for every other.
    int overstrike() const { return overstrike_; }

private:
    friend class FontLibrary;
    FontFace* face_ = nullptr;
    int pixels_ = 0;
    int style_ = 0;
    int overstrike_ = 0;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `points` for a picture drawn at `scale` pixels per 15 twips: the layout
    // font's substitute, else any installed font that covers Japanese; the same pointer for
    // the same file, size and style for the library's life. Null only when no font covers
    // Japanese (reported once).
    const SizedFont* get(const Font& font, int scale);
    // Whether text can be drawn at all; false with the one line to tell the user. Screens
    // without text are no use, so a caller stops there.
    bool covers_japanese(std::string& problem);
    // The file the layout's family name resolves to ("" when none).
    std::string file_for(const std::string& family, bool bold);

private:
    const SizedFont* open(const std::string& name, bool bold, int pixels, int style);
    FontFace* face_for(const std::string& file, int pixels);
    const SizedFont* open_file(const std::string& file, int pixels, int style);

    // By (layout name, pixel size, style): what a frame asks for.
    std::map<std::tuple<std::string, int, int>, const SizedFont*, std::less<>> requests_;
    // By (file, pixel size, style).
    std::map<std::tuple<std::string, int, int>, SizedFont> sized_;
    // By file (and size, where SDL_ttf cannot resize a face).
    std::map<std::pair<std::string, int>, FontFace> faces_;
    std::map<std::pair<std::string, bool>, std::string> files_;
    std::vector<std::string> fallbacks_;
    bool fallbacks_listed_ = false;
    bool reported_missing_ = false;
    bool reported_unopened_ = false;
};

// What the text layout asks of a font: SDL_ttf's count of what fits.
FitCount fit_count(TTF_Font* font);

// A line as drawn in the font, its overstrike included: its count of what fits, its width in
// pixels (-1 when it cannot be measured) and its glyphs' coverage, a byte a pixel (null for an
// empty line or on failure).
FitCount fit_count(const SizedFont& font);
int line_width(const SizedFont& font, const std::string& line);
SDL_Surface* render_line_coverage(const SizedFont& font, const std::string& line);

}  // namespace zor
