// Writes the desktop's icons from the title screen's own window icon: `icongen DIR SIZE...`
// makes DIR/zorubaton-SIZE.png for each size, nearest-neighbour so the pixel art stays crisp,
// transparent where the icon's mask is.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "media/art.h"
#include "platform/sdl/draw/png_file.h"

namespace {

std::vector<uint32_t> scaled(const zor::Picture& p, int size) {
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at each target pixel's centre, so 16 px takes every other source pixel.
            const uint32_t c =
                p.pixel((2 * x + 1) * p.width / (2 * size), (2 * y + 1) * p.height / (2 * size));
            out[static_cast<size_t>(y) * size + x] = (c >> 24) ? c : 0;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: icongen DIR SIZE...\n";
        return 2;
    }
    const zor::Picture& icon = *zor::title_art().title_icon;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::cerr << "icongen: bad size " << argv[i] << "\n";
            return 2;
        }
        const std::vector<uint32_t> pixels = scaled(icon, size);
        const std::string path =
            std::string(argv[1]) + "/zorubaton-" + std::to_string(size) + ".png";
        std::string error;
        if (!zor::write_png_argb(path, size, size, pixels.data(), size * 4, error)) {
            std::cerr << "icongen: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
