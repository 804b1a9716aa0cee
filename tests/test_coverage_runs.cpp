// Run-length coded coverage gives back every byte it was made from, whole rows and any part.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/text/coverage_runs.h"

namespace zor {
namespace {

// Rows of one width: runs at and past the codes' longest, edges alone and in long spans.
std::vector<std::vector<uint8_t>> rows(int w) {
    std::vector<std::vector<uint8_t>> out;
    out.emplace_back(w, 0);
    out.emplace_back(w, 255);
    std::vector<uint8_t> edges(w);
    for (int x = 0; x < w; ++x) edges[x] = static_cast<uint8_t>(1 + x % 254);
    out.push_back(edges);
    std::vector<uint8_t> glyphs(w);  // clear, an edge, covered, an edge, ...
    for (int x = 0; x < w; ++x) {
        const int phase = x % 23;
        glyphs[x] = phase < 9    ? 0
                    : phase == 9 ? 17
                    : phase < 20 ? 255
                                 : static_cast<uint8_t>(phase * 7);
    }
    out.push_back(glyphs);
    std::vector<uint8_t> mixed(w);
    uint32_t seed = 12345;
    for (int x = 0; x < w; ++x) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 16;
        mixed[x] = r % 3 == 0 ? 0 : r % 3 == 1 ? 255 : static_cast<uint8_t>(r);
    }
    out.push_back(mixed);
    return out;
}

TEST(CoverageRuns, GivesBackWhatItWasMadeFrom) {
    for (int w : {1, 63, 64, 65, 128, 129, 300}) {
        const std::vector<std::vector<uint8_t>> table = rows(w);
        std::vector<uint8_t> plain;
        for (const auto& row : table) plain.insert(plain.end(), row.begin(), row.end());
        const int h = static_cast<int>(table.size());
        const CoverageRuns runs(plain.data(), w, h);
        EXPECT_EQ(runs.width(), w);
        EXPECT_EQ(runs.height(), h);
        for (int y = 0; y < h; ++y)
            for (int x : {0, 1, w / 3, w - 1})
                for (int n : {w - x, std::min(1, w - x), (w - x) / 2}) {
                    if (n <= 0) continue;
                    std::vector<uint8_t> got(static_cast<size_t>(n), 0x5A);
                    runs.row(y, x, n, got.data());
                    const std::vector<uint8_t> want(table[y].begin() + x, table[y].begin() + x + n);
                    EXPECT_EQ(got, want)
                        << "width " << w << " row " << y << " from " << x << " for " << n;
                }
    }
}

// What text mostly is, clear and fully covered, takes a small part of a byte a pixel.
TEST(CoverageRuns, ClearAndCoveredRunsAreSmall) {
    const int w = 640, h = 40;
    std::vector<uint8_t> plain(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plain[static_cast<size_t>(y) * w + x] = (x / 40) % 2 ? 255 : 0;
    const CoverageRuns runs(plain.data(), w, h);
    EXPECT_LT(runs.bytes() * 8, plain.size());
}

}  // namespace
}  // namespace zor
