/*
 * Turns a font name from the layout into a font file through fontconfig and opens that file with
 * SDL_ttf at the pixel size asked for. A name passes through the substitution table, then a match
 * on the exact family, then a search for a font that covers Japanese. Resolved files and opened
 * fonts are cached separately, failures included, so a repeated request costs only lookups. The
 * opened fonts belong to the library object and are closed with it, so a pointer it returns must
 * not be used after that.
 */
#include "platform/sdl/sdl_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace zor {
namespace {

struct Substitute {
    const char* layout_name;
    const char* family;
    bool bold;
};

// The layout was made with Windows fonts; these are the closest installed shapes.
const Substitute kSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic", false},
    {"ＭＳ Ｐゴシック", "IPAPGothic", false},
    {"ＤＨＰ平成明朝体W7", "IPAMincho", true},
    {"ＤＦ特太ゴシック体", "IPAGothic", true},
};

// Names are compared byte for byte, so a half-width spelling of a listed name finds no substitute
// and is looked up as it stands.
const Substitute* substitute_for(const std::string& name) {
    for (const Substitute& s : kSubstitutes)
        if (name == s.layout_name) return &s;
    return nullptr;
}

std::string file_of(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return "";
    // The string belongs to the pattern, so it is copied out before the caller destroys the match.
    return reinterpret_cast<const char*>(file);
}

// fontconfig's best match for a pattern, which it takes over; null when nothing matches.
FcPattern* best_match(FcPattern* pattern) {
    // FcFontMatch expects a pattern that has been through both substitution steps; without them
    // the user's configuration and the default values would not count.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// fontconfig always answers with something; only a font of the asked family counts.
std::string match_family(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternBuild(
        nullptr, FC_FAMILY, FcTypeString, reinterpret_cast<const FcChar8*>(family.c_str()),
        FC_WEIGHT, FcTypeInteger, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, nullptr);
    if (!pattern) return "";
    FcPattern* match = best_match(pattern);
    if (!match) return "";
    std::string file;
    FcChar8* name = nullptr;
    // One font can carry several family names, for instance an English and a Japanese one, so the
    // loop compares them in turn until one fits, ignoring case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            file = file_of(match);
            break;
        }
    }
    FcPatternDestroy(match);
    return file;
}

std::string any_japanese_font() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (!pattern) return "";
    FcPattern* match = best_match(pattern);
    if (!match) return "";
    std::string file;
    FcLangSet* langs = nullptr;
    // The match may be a font without Japanese, so its language set is checked first; a font that
    // differs only in territory is accepted.
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang)
        file = file_of(match);
    FcPatternDestroy(match);
    return file;
}

}  // namespace

FontLibrary::FontLibrary() {
    // Reference-counted by SDL_ttf, so several libraries (window, screenshots) may coexist.
    if (TTF_Init() != 0) std::cerr << "zorubaton: cannot start SDL_ttf: " << TTF_GetError() << "\n";
    FcInit();
}

FontLibrary::~FontLibrary() {
    // The fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

std::string FontLibrary::file_for(const std::string& family, bool bold) {
    const auto key = std::make_pair(family, bold);
    const auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    const Substitute* s = substitute_for(family);
    std::string file = match_family(s ? s->family : family, bold || (s && s->bold));
    if (file.empty()) file = any_japanese_font();
    // An empty result is stored as well, so a failed search is not run again.
    files_[key] = file;
    return file;
}

TTF_Font* FontLibrary::get(const Font& font, int scale) {
    const Substitute* s = substitute_for(font.name);
    const bool bold = font.bold || (s && s->bold);
    const std::string file = file_for(font.name, bold);
    if (file.empty()) {
        if (!reported_missing_)
            std::cerr << "zorubaton: no Japanese font found; install fonts-ipafont-gothic\n";
        reported_missing_ = true;
        return nullptr;
    }
    // Points at 96 dots per inch, then the window's scale: text is sharp at every scale.
    const int pixels = std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0 * scale)));
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (font.italic ? TTF_STYLE_ITALIC : 0) |
                      (font.underline ? TTF_STYLE_UNDERLINE : 0);
    // The key holds the file and not the layout name, so two names that resolve to one file share
    // an open font. A 9 point font at scale 2 has 24 pixels here.
    const auto key = std::make_tuple(file, pixels, style);
    const auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixels);
    if (opened) {
        TTF_SetFontStyle(opened, style);
    } else if (!reported_missing_) {
        std::cerr << "zorubaton: cannot open font " << file << ": " << TTF_GetError() << "\n";
        reported_missing_ = true;
    }
    open_[key] = opened;  // a failure is remembered too, so it costs nothing next frame
    return opened;
}

}  // namespace zor
