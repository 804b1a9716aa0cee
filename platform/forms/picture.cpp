/*
 * Builds shared pictures from XPM text or raw pixels and derives variants of them. Decoded and
 * mirrored pixels go through make_picture, which measures the opaque box and gives out a fresh id.
 * renamed and with_small_variant copy an existing picture instead, with a new id but the old
 * pixels_id, because the pixels are the same. shown_at follows the small links when a picture is
 * to be drawn.
 */
#include "platform/forms/picture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace zor {
namespace {

// Counting from 1 leaves 0 to a Picture that was never given an id; being atomic, it gives no id
// twice even when several threads make pictures.
std::atomic<uint64_t> next_picture_id{1};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The result is 0xAARRGGBB: "None" gives 0, which is clear, and "#FF8000" gives 0xFFFF8000, fully
// opaque. Names must match the table exactly, in lower case.
uint32_t parse_colour(const std::string& spec, const std::string& name) {
    if (spec == "None" || spec == "none") return 0;
    if (spec.size() == 7 && spec[0] == '#') {
        uint32_t rgb = 0;
        for (size_t i = 1; i < 7; ++i) {
            const int d = hex_digit(spec[i]);
            if (d < 0) throw std::runtime_error(name + ": bad colour " + spec);
            rgb = rgb * 16 + static_cast<uint32_t>(d);
        }
        return 0xFF000000u | rgb;
    }
    static const std::map<std::string, uint32_t> named = {
        {"black", 0xFF000000u}, {"white", 0xFFFFFFFFu}, {"red", 0xFFFF0000u},
        {"green", 0xFF00FF00u}, {"blue", 0xFF0000FFu},
    };
    const auto it = named.find(spec);
    if (it == named.end()) throw std::runtime_error(name + ": unsupported colour " + spec);
    return it->second;
}

// x1 and y1 lie one past the last visible pixel. Visible pixels at (1,2) and (2,2) of a 4 x 4
// picture give x0=1, x1=3, y0=2, y1=3, so the box {1, 2, 2, 1}. With none visible x1 stays 0 and
// the box is empty.
PixelBox opaque_box(int width, int height, const std::vector<uint32_t>& argb) {
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = argb.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
    }
    return x1 > x0 ? PixelBox{x0, y0, x1 - x0, y1 - y0} : PixelBox{};
}

}  // namespace

PictureRef make_picture(std::string name, int width, int height, std::vector<uint32_t> argb) {
    auto p = std::make_shared<Picture>();
    p->name = std::move(name);
    p->width = width;
    p->height = height;
    p->argb = std::move(argb);
    // With fewer pixels than the size asks for, the scan would read past the end, so opaque stays
    // unset, meaning unknown.
    if (width > 0 && height > 0 && p->argb.size() >= static_cast<size_t>(width) * height)
        p->opaque = opaque_box(width, height, p->argb);
    p->id = next_picture_id++;
    p->pixels_id = p->id;
    return p;
}

PictureRef picture_from_xpm(const char* const* xpm, std::string name) {
    int w = 0, h = 0, ncolors = 0, cpp = 0;
    // Four characters per pixel is the limit because key_at packs a key into 32 bits.
    if (!xpm || !xpm[0] || std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &ncolors, &cpp) != 4 ||
        w <= 0 || h <= 0 || ncolors <= 0 || cpp <= 0 || cpp > 4)
        throw std::runtime_error(name + ": bad XPM header");
    // Keys of up to four characters packed into a number; the title picture has some fifty
    // thousand pixels to look up before the first frame.
    const auto key_at = [cpp](const char* p) {
        uint32_t k = 0;
        // The key "ab" becomes 0x6162. The cast keeps a character above 127 from spreading its
        // sign over the other bytes.
        for (int i = 0; i < cpp; ++i) k = k << 8 | static_cast<unsigned char>(p[i]);
        return k;
    };
    std::unordered_map<uint32_t, uint32_t> colours;
    for (int i = 0; i < ncolors; ++i) {
        const char* line = xpm[1 + i];
        // The shortest usable line is the key, " c " and one character of colour, hence cpp + 4.
        if (!line || std::strlen(line) < static_cast<size_t>(cpp) + 4)
            throw std::runtime_error(name + ": bad XPM colour line");
        // The key is cut off before the search, since it may itself hold spaces or a 'c'.
        const std::string rest(line + cpp);
        const size_t c = rest.find(" c ");
        if (c == std::string::npos) throw std::runtime_error(name + ": XPM colour needs 'c'");
        std::string spec = rest.substr(c + 3);
        while (!spec.empty() && spec.back() == ' ') spec.pop_back();
        colours[key_at(line)] = parse_colour(spec, name);
    }
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const char* row = xpm[1 + ncolors + y];
        // The exact length keeps key_at within the row in the loop below.
        if (!row || std::strlen(row) != static_cast<size_t>(w) * cpp)
            throw std::runtime_error(name + ": XPM row " + std::to_string(y) + " has wrong width");
        for (int x = 0; x < w; ++x) {
            const auto it = colours.find(key_at(row + x * cpp));
            if (it == colours.end()) throw std::runtime_error(name + ": undefined XPM pixel");
            argb[static_cast<size_t>(y) * w + x] = it->second;
        }
    }
    return make_picture(std::move(name), w, h, std::move(argb));
}

PictureRef mirrored(const Picture& source, std::string name) {
    std::vector<uint32_t> argb(source.argb.size());
    // Column x takes column width - 1 - x: in a row of three, 0 takes 2, 1 stays and 2 takes 0.
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            argb[static_cast<size_t>(y) * source.width + x] = source.pixel(source.width - 1 - x, y);
    return make_picture(std::move(name), source.width, source.height, std::move(argb));
}

PictureRef renamed(const PictureRef& source, std::string name) {
    auto p = std::make_shared<Picture>(*source);
    p->name = std::move(name);
    p->id = next_picture_id++;
    return p;
}

const Picture& shown_at(const Picture& picture, int w, int h) {
    // A 32-pixel icon with a 16-pixel small image gives the small one at 16 x 16 and itself at 32
    // x 32. The reference points into the picture or its chain, so it lasts only as long as the
    // picture does.
    const Picture* p = &picture;
    while (p->small && (w < p->width || h < p->height)) p = p->small.get();
    return *p;
}

PictureRef with_small_variant(const PictureRef& large, PictureRef small) {
    auto p = std::make_shared<Picture>(*large);
    p->small = std::move(small);
    p->id = next_picture_id++;
    return p;
}

}  // namespace zor
