// Packs PNG icons into one Windows icon file: `icopack OUT.ico IN.png...`. Each image keeps its
// PNG bytes, as icon files have allowed since Windows Vista.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

std::uint32_t big32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: icopack OUT.ico IN.png...\n";
        return 2;
    }
    std::vector<std::string> images;
    std::string directory;
    const auto count = static_cast<unsigned>(argc - 2);
    put16(directory, 0);
    put16(directory, 1);  // an icon, not a cursor
    put16(directory, count);
    std::uint32_t offset = 6 + 16 * count;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The signature, then IHDR with the width and height.
        if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0) {
            std::cerr << "icopack: " << argv[i] << " is not a PNG file\n";
            return 1;
        }
        const std::uint32_t width = big32(png, 16), height = big32(png, 20);
        if (width < 1 || width > 256 || height < 1 || height > 256) {
            std::cerr << "icopack: " << argv[i] << " is larger than 256 pixels\n";
            return 1;
        }
        directory += static_cast<char>(width == 256 ? 0 : width);  // 0 stands for 256
        directory += static_cast<char>(height == 256 ? 0 : height);
        directory += '\0';  // no palette
        directory += '\0';
        put16(directory, 1);   // planes
        put16(directory, 32);  // bits per pixel
        put32(directory, static_cast<std::uint32_t>(png.size()));
        put32(directory, offset);
        offset += static_cast<std::uint32_t>(png.size());
        images.push_back(std::move(png));
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << directory;
    for (const std::string& image : images) out << image;
    if (!out.flush()) {
        std::cerr << "icopack: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
