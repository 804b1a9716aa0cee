#include "platform/sdl/text/sdl_fonts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <vector>

#include "platform/formats/port_messages.h"
#include "platform/formats/utf8.h"
#include "platform/sdl/text/font_files.h"

namespace zor {
namespace {

constexpr uint32_t kJapaneseProbe = 0x30BE;  // ゾ
// A request's style: SDL_ttf's bits, and above them the thickness of a bold in pixels.
constexpr int kThicknessShift = 8;
constexpr int kTtfStyles = (1 << kThicknessShift) - 1;

}  // namespace

FontLibrary::FontLibrary() {
    // Reference-counted by SDL_ttf, so several libraries (window, screenshots) may coexist.
    if (TTF_Init() != 0)
        std::cerr << "zorubaton: " << message(Message::cannot_start_fonts, {TTF_GetError()})
                  << "\n";
}

FontLibrary::~FontLibrary() {
    for (auto& [key, face] : faces_)
        if (face.font) TTF_CloseFont(face.font);
    TTF_Quit();
}

namespace {

// SDL_ttf 2.0.18 learnt to resize an open face; before that each size is a face of its own.
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
constexpr bool kResizableFaces = true;
#else
constexpr bool kResizableFaces = false;
#endif

// The file mapped whole, so that FreeType's many small reads and seeks are reads of memory;
// opened by name where it cannot be mapped.
TTF_Font* open_mapped(const std::string& file, int pixels, std::unique_ptr<MappedFile>& mapped) {
#ifndef __EMSCRIPTEN__  // the page's files are in memory already
    auto whole = std::make_unique<MappedFile>(file);
    if (whole->data() && whole->size() <= static_cast<size_t>(INT_MAX)) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(whole->data(), static_cast<int>(whole->size()))) {
            TTF_Font* font = TTF_OpenFontRW(rw, 1, pixels);
            if (font) mapped = std::move(whole);
            return font;
        }
    }
#else
    (void)mapped;
#endif
    return TTF_OpenFont(file.c_str(), pixels);
}

}  // namespace

TTF_Font* SizedFont::use() const {
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    if (face_->pixels != pixels_ && TTF_SetFontSize(face_->font, pixels_) == 0)
        face_->pixels = pixels_;
#endif
    if (face_->style != style_) {
        TTF_SetFontStyle(face_->font, style_);
        face_->style = style_;
    }
    return face_->font;
}

std::string FontLibrary::file_for(const std::string& family, bool bold) {
    const auto key = std::make_pair(family, bold);
    const auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    std::string file = font_file_for(family, bold);
    files_[key] = file;
    return file;
}

const SizedFont* FontLibrary::get(const Font& font, int scale) {
    // Points at 96 dots per inch, then the window's scale: text is sharp at every scale.
    const int pixels = std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0 * scale)));
    const bool bold = font.bold || substitute_is_bold(font.name);
    // A bold drawn by thickening makes each glyph a pixel thicker and wider at scale 1, and as
    // many pixels as the scale at others: the scale is part of the request.
    const int style = (bold ? TTF_STYLE_BOLD | scale << kThicknessShift : 0) |
                      (font.italic ? TTF_STYLE_ITALIC : 0) |
                      (font.underline ? TTF_STYLE_UNDERLINE : 0);
    // Every frame asks again: answer from the request alone, copying no names.
    const auto asked = requests_.find(std::make_tuple(std::string_view(font.name), pixels, style));
    if (asked != requests_.end()) return asked->second;
    const SizedFont* found = open(font.name, bold, pixels, style);
    requests_.emplace(std::make_tuple(font.name, pixels, style), found);
    return found;
}

// The layout font's substitute, else any installed font that covers Japanese.
const SizedFont* FontLibrary::open(const std::string& name, bool bold, int pixels, int style) {
    if (const SizedFont* font = open_file(file_for(name, bold), pixels, style)) return font;
    if (!fallbacks_listed_) fallbacks_ = japanese_font_files();
    fallbacks_listed_ = true;
    for (const std::string& file : fallbacks_)
        if (const SizedFont* font = open_file(file, pixels, style)) return font;
    if (!reported_missing_)
        std::cerr << "zorubaton: " << message(Message::no_japanese_font) << "\n";
    reported_missing_ = true;
    return nullptr;
}

const SizedFont* FontLibrary::open_file(const std::string& file, int pixels, int style) {
    if (file.empty()) return nullptr;
    const auto key = std::make_tuple(file, pixels, style);
    auto it = sized_.find(key);
    if (it == sized_.end()) {
        SizedFont sized;  // a failure is remembered too, so it costs nothing next frame
        if (FontFace* face = face_for(file, pixels)) {
            sized.face_ = face;
            sized.pixels_ = pixels;
            const int ttf_style = style & kTtfStyles;
            // SDL_ttf's own thickening grows with the size and its line layout leaves it out
            // of the advances, so that glyphs touch: a face without a bold of its own is
            // drawn plain and struck over instead.
            if ((ttf_style & TTF_STYLE_BOLD) && !(face->own_style & TTF_STYLE_BOLD)) {
                sized.style_ = ttf_style & ~TTF_STYLE_BOLD;
                sized.overstrike_ = style >> kThicknessShift;
            } else {
                sized.style_ = ttf_style;
            }
        }
        it = sized_.emplace(key, sized).first;
    }
    return it->second.face_ ? &it->second : nullptr;
}

// A face is taken only when it opens and draws Japanese: fontconfig may list a file that has
// gone, or a family name may belong to a font without the glyphs.
FontFace* FontLibrary::face_for(const std::string& file, int pixels) {
    const auto key = std::make_pair(file, kResizableFaces ? 0 : pixels);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
        FontFace face;
        face.font = open_mapped(file, pixels, face.file);
        if (!face.font) {
            if (!reported_unopened_)
                std::cerr << "zorubaton: "
                          << message(Message::cannot_open_font, {file, TTF_GetError()}) << "\n";
            reported_unopened_ = true;
        } else if (!TTF_GlyphIsProvided32(face.font, kJapaneseProbe)) {
            TTF_CloseFont(face.font);
            face.font = nullptr;
        } else {
            face.pixels = pixels;
            face.style = TTF_GetFontStyle(face.font);
            face.own_style = face.style;
        }
        it = faces_.emplace(key, std::move(face)).first;
    }
    return it->second.font ? &it->second : nullptr;
}

bool FontLibrary::covers_japanese(std::string& problem) {
    // The message boxes' font: what every screen needs at the least.
    const bool reported = reported_missing_;
    reported_missing_ = true;  // the caller tells the user, once
    const bool covered = get(Font{"ＭＳ Ｐゴシック", 9, false, false, false}, 1) != nullptr;
    reported_missing_ = covered ? reported : true;
    if (!covered) problem = message(Message::no_japanese_font);
    return covered;
}

FitCount fit_count(TTF_Font* font) {
    return [font](const char* text, int width, int& count) {
        int extent = 0;
        return TTF_MeasureUTF8(font, text, width, &extent, &count) == 0;
    };
}

namespace {

// The code points of a line; a byte that starts no well-formed sequence stands for itself, as
// SDL_ttf draws it (a missing glyph).
std::vector<uint32_t> code_points(const char* text) {
    const std::string s(text);
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8_sequence_length(s, i);
        const auto byte = [&](size_t k) {
            return static_cast<uint32_t>(static_cast<uint8_t>(s[k]));
        };
        if (n <= 1) {
            out.push_back(byte(i));
            i += 1;
            continue;
        }
        uint32_t c = byte(i) & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) c = c << 6 | (byte(i + k) & 0x3Fu);
        out.push_back(c);
        i += n;
    }
    return out;
}

// The pen's step after a glyph, the overstrike's width included.
int advance_of(const SizedFont& font, TTF_Font* f, uint32_t c) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance + font.overstrike();
}

// Shaded glyphs are 8-bit, each pixel its coverage: the alpha blended glyphs would have in any
// colour, at a quarter of the memory.
constexpr SDL_Color kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

SDL_Surface* as_coverage(SDL_Surface* s) {
    if (s && s->format->BytesPerPixel != 1) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

FitCount fit_count(const SizedFont& font) {
    if (!font.overstrike())
        return [&font](const char* text, int width, int& count) {
            return fit_count(font.use())(text, width, count);
        };
    return [&font](const char* text, int width, int& count) {
        TTF_Font* f = font.use();
        int pen = 0;
        count = 0;
        for (const uint32_t c : code_points(text)) {
            pen += advance_of(font, f, c);
            if (pen > width) break;
            ++count;
        }
        return true;
    };
}

int line_width(const SizedFont& font, const std::string& line) {
    TTF_Font* f = font.use();
    if (!font.overstrike()) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0 ? w : -1;
    }
    int pen = 0;
    for (const uint32_t c : code_points(line.c_str())) pen += advance_of(font, f, c);
    return pen;
}

SDL_Surface* render_line_coverage(const SizedFont& font, const std::string& line) {
    TTF_Font* f = font.use();
    if (line.empty()) return nullptr;
    if (!font.overstrike())
        return as_coverage(TTF_RenderUTF8_Shaded(f, line.c_str(), kWhite, kBlack));
    struct Placed {
        SDL_Surface* glyph;
        int x;
    };
    std::vector<Placed> glyphs;
    int pen = 0, w = 0, h = std::max(1, TTF_FontHeight(f));
    for (const uint32_t c : code_points(line.c_str())) {
        if (SDL_Surface* g = as_coverage(TTF_RenderGlyph32_Shaded(f, c, kWhite, kBlack))) {
            glyphs.push_back({g, pen});
            w = std::max(w, pen + g->w + font.overstrike());
            h = std::max(h, g->h);
        }
        pen += advance_of(font, f, c);
    }
    w = std::max(w, pen);
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8) : nullptr;
    if (out) SDL_memset(out->pixels, 0, static_cast<size_t>(out->pitch) * out->h);
    for (const Placed& p : glyphs) {
        // The glyph again at each pixel of the thickness; where boxes overlap the stronger
        // coverage wins.
        for (int k = 0; out && k <= font.overstrike(); ++k)
            for (int y = 0; y < p.glyph->h; ++y) {
                const uint8_t* src =
                    static_cast<const uint8_t*>(p.glyph->pixels) + y * p.glyph->pitch;
                uint8_t* dst = static_cast<uint8_t*>(out->pixels) + y * out->pitch + p.x + k;
                for (int x = 0; x < p.glyph->w; ++x) dst[x] = std::max(dst[x], src[x]);
            }
        SDL_FreeSurface(p.glyph);
    }
    return out;
}

}  // namespace zor
