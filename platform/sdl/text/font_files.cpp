#include "platform/sdl/text/font_files.h"

#if ZOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/os/paths.h"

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

// Where the IPA packages put the files (Debian and Ubuntu, Fedora, Arch). Starting fontconfig
// costs about 10 ms and a megabyte, so it is asked only when these are not there.
// First of all, a "fonts" folder beside the program: where the Windows build ships them, as that
// system has no font packages. The page carries copies cut to the game's characters, renamed as
// the fonts' licence asks of a modified copy (tools/web/cut-fonts.py); the originals win where
// the page loads them.
#ifdef __EMSCRIPTEN__
constexpr bool kOnPage = true;
#else
constexpr bool kOnPage = false;
#endif
constexpr const char* cut_copy(const char* path) {
    return kOnPage ? path : nullptr;
}

struct UsualPlace {
    const char* family;
    const char* beside_program;
    const char* paths[4];
};
const UsualPlace kUsualPlaces[] = {
    {"IPAGothic",
     "ipag.ttf",
     {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "/usr/share/fonts/ipa-gothic/ipag.ttf",
      "/usr/share/fonts/OTF/ipag.ttf", cut_copy("/fonts/zorubaton-gothic.ttf")}},
    {"IPAPGothic",
     "ipagp.ttf",
     {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
      "/usr/share/fonts/ipa-pgothic/ipagp.ttf", "/usr/share/fonts/OTF/ipagp.ttf",
      cut_copy("/fonts/zorubaton-pgothic.ttf")}},
    {"IPAMincho",
     "ipam.ttf",
     {"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "/usr/share/fonts/ipa-mincho/ipam.ttf",
      "/usr/share/fonts/OTF/ipam.ttf", cut_copy("/fonts/zorubaton-mincho.ttf")}},
};

const Substitute* substitute_for(const std::string& name) {
    for (const Substitute& s : kSubstitutes)
        if (name == s.layout_name) return &s;
    return nullptr;
}

#if ZOR_HAVE_FONTCONFIG
std::string file_of(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return "";
    return reinterpret_cast<const char*>(file);
}

// fontconfig's best match for a pattern, which it takes over; null when nothing matches.
FcPattern* best_match(FcPattern* pattern) {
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
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            file = file_of(match);
            break;
        }
    }
    FcPatternDestroy(match);
    return file;
}

bool covers_japanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

std::string any_japanese_font() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (!pattern) return "";
    FcPattern* match = best_match(pattern);
    if (!match) return "";
    std::string file = covers_japanese(match) ? file_of(match) : "";
    FcPatternDestroy(match);
    return file;
}
#endif

}  // namespace

std::string usual_font_file(const std::string& family) {
    for (const UsualPlace& place : kUsualPlaces) {
        if (family != place.family) continue;
        std::string shipped =
            join_path(join_path(executable_folder(), "fonts"), place.beside_program);
        if (file_exists(shipped)) return shipped;
        for (const char* path : place.paths)
            if (path && access(path, R_OK) == 0) return path;
    }
    return "";
}

std::vector<std::string> japanese_font_files() {
    std::vector<std::string> files;
#if ZOR_HAVE_FONTCONFIG
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (!pattern) return files;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted) return files;
    for (int i = 0; i < sorted->nfont; ++i) {
        if (!covers_japanese(sorted->fonts[i])) continue;
        const std::string file = file_of(sorted->fonts[i]);
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    FcFontSetDestroy(sorted);
#endif
    return files;
}

bool substitute_is_bold(const std::string& layout_name) {
    const Substitute* s = substitute_for(layout_name);
    return s && s->bold;
}

std::string font_file_for(const std::string& layout_name, bool bold) {
    const Substitute* s = substitute_for(layout_name);
    // A fontconfig set up by hand is the user's word on which fonts exist.
    const bool configured = std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH");
    if (s && !configured) {
        std::string usual = usual_font_file(s->family);
        if (!usual.empty()) return usual;
    }
#if ZOR_HAVE_FONTCONFIG
    FcInit();
    std::string file = match_family(s ? s->family : layout_name, bold || (s && s->bold));
    return file.empty() ? any_japanese_font() : file;
#else
    // Without fontconfig the shipped Gothic is the one font known to show Japanese.
    (void)bold;
    return usual_font_file("IPAGothic");
#endif
}

}  // namespace zor
