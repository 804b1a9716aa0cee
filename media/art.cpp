/*
 * Decodes the compiled-in pictures and builds the two sets that the game draws from. decode()
 * reads the drawn frames first, then derives the others from them by mirroring or renaming, so its
 * order matters. decode_title() works apart from it and reads kao11_xpm again, so the title does
 * not need the large set.
 */
#include "media/art.h"

#include <string>

#include "media/art/image1.xpm"
#include "media/art/kao0.xpm"
#include "media/art/kao1.xpm"
#include "media/art/kao10.xpm"
#include "media/art/kao11.xpm"
#include "media/art/kao12.xpm"
#include "media/art/kao13.xpm"
#include "media/art/kao14.xpm"
#include "media/art/kao15.xpm"
#include "media/art/kao16.xpm"
#include "media/art/kao3.xpm"
#include "media/art/kao8.xpm"
#include "media/art/kao9.xpm"
#include "media/art/tam0.xpm"
#include "media/art/tam1.xpm"
#include "media/art/tam3.xpm"
#include "media/art/ya.xpm"
#include "media/art/ya2b.xpm"
#include "media/art/ya2b_16.xpm"
#include "media/art/ya_16.xpm"

namespace zor {
namespace {

// Builds the name a picture carries: "kao" and 3 give "kao(3)".
std::string slot(const char* set, int n) {
    return std::string(set) + "(" + std::to_string(n) + ")";
}

Art decode() {
    Art a;
    const struct {
        int n;
        const char* const* xpm;
    } drawn[] = {{0, kao0_xpm},   {1, kao1_xpm},   {3, kao3_xpm},   {8, kao8_xpm},
                 {9, kao9_xpm},   {10, kao10_xpm}, {11, kao11_xpm}, {12, kao12_xpm},
                 {13, kao13_xpm}, {14, kao14_xpm}, {15, kao15_xpm}, {16, kao16_xpm}};
    for (const auto& d : drawn) a.kao[d.n] = picture_from_xpm(d.xpm, slot("kao", d.n));
    // The walk to the right is the walk to the left in a mirror; the standing frame repeats.
    a.kao[2] = renamed(a.kao[0], "kao(2)");
    // The source slot is dereferenced, so frames 0, 1 and 3 must be decoded before this point.
    a.kao[4] = mirrored(*a.kao[1], "kao(4)");
    a.kao[5] = mirrored(*a.kao[0], "kao(5)");
    a.kao[6] = mirrored(*a.kao[3], "kao(6)");
    // Needs kao[5], made two lines earlier.
    a.kao[7] = renamed(a.kao[5], "kao(7)");

    a.tam[0] = picture_from_xpm(tam0_xpm, "tam(0)");
    a.tam[1] = picture_from_xpm(tam1_xpm, "tam(1)");
    a.tam[2] = mirrored(*a.tam[0], "tam(2)");
    a.tam[3] = picture_from_xpm(tam3_xpm, "tam(3)");

    a.walker_layout = renamed(a.kao[3], "hit");
    a.ball_layout = renamed(a.tam[1], "tama");
    // Both sizes go under one name, the _16 drawing as the small variant.
    a.arrow = with_small_variant(picture_from_xpm(ya_xpm, "YA"), picture_from_xpm(ya_16_xpm, "YA"));
    a.arrow_black = with_small_variant(picture_from_xpm(ya2b_xpm, "ya2(1)"),
                                       picture_from_xpm(ya2b_16_xpm, "ya2(1)"));
    a.highscore_icon = renamed(a.tam[1], "Form7.Icon");
    return a;
}

TitleArt decode_title() {
    TitleArt a;
    a.title = picture_from_xpm(image1_xpm, "Image1");
    a.title_icon = picture_from_xpm(kao11_xpm, "Form1.Icon");
    return a;
}

}  // namespace

// The static local is built by the first call alone, even with several threads, and the reference
// stays valid until the program exits.
const TitleArt& title_art() {
    static const TitleArt decoded = decode_title();
    return decoded;
}

const Art& art() {
    static const Art decoded = decode();
    return decoded;
}

}  // namespace zor
