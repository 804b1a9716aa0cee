// The generated effects as a listener meets them: where their energy lies in the spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace zor {
namespace {

// Without a "fmt " chunk rate stays 0, and the test stops on that before dividing by it.
struct Samples {
    int rate = 0;
    std::vector<double> values;
};

// 16-bit mono PCM, as the generator writes it.
Samples read_wave(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // Reads n bytes, lowest first, as one number: 44 AC 00 00 becomes 0xAC44, or 44100. at()
    // throws when a chunk claims more than the file holds.
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
        return v;
    };
    Samples s;
    // Chunks start after the 12-byte RIFF header. Each has a 4-byte id and a 4-byte size before
    // its body, hence the step of 8 plus the size.
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + le(at + 4, 4)) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        if (id == "fmt ") {
            EXPECT_EQ(le(at + 10, 2), 1u) << "mono";
            EXPECT_EQ(le(at + 22, 2), 16u) << "16-bit";
            s.rate = static_cast<int>(le(at + 12, 4));
        }
        if (id == "data") {
            // The int16_t cast brings back the sign, so bytes 00 80 give -1.0. An odd last byte is
            // dropped.
            for (size_t i = at + 8; i + 1 < at + 8 + le(at + 4, 4); i += 2)
                s.values.push_back(static_cast<int16_t>(le(i, 2)) / 32768.0);
            break;
        }
    }
    return s;
}

// In place, and the length must be a power of two; energy_share pads to one.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, j being i with its bits mirrored: for n = 8, i = 1
    // pairs with j = 4. The i < j test swaps a pair once instead of undoing it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                // Both inputs are copied before either slot is overwritten.
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Share of the whole sound's energy between `low` and `high` Hz.
double energy_share(const Samples& s, double low, double high) {
    size_t n = 1;
    while (n < s.values.size()) n <<= 1;
    std::vector<std::complex<double>> a(s.values.begin(), s.values.end());
    // The added zeros carry no energy; they just make the bins narrower.
    a.resize(n);
    fft(a);
    double band = 0, all = 0;
    // For real input the bins above n / 2 mirror those below, so half the spectrum is enough.
    for (size_t k = 0; k <= n / 2; ++k) {
        const double e = std::norm(a[k]);
        const double hz = static_cast<double>(k) * s.rate / static_cast<double>(n);
        all += e;
        if (hz >= low && hz < high) band += e;
    }
    // Silence gives 0 / 0, a NaN, which fails the test's comparisons in both directions.
    return band / all;
}

// Laptop speakers give little below 200 Hz: the stage-clear "boo" must be heard on them.
TEST(SoundFiles, StageClearBooLiesWhereSmallSpeakersPlay) {
    const auto path = std::filesystem::path(ZOR_MEDIA_DIR) / "boo.wav";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << ": the build makes it";
    const Samples boo = read_wave(path);
    ASSERT_GT(boo.rate, 0);
    const double seconds = static_cast<double>(boo.values.size()) / boo.rate;
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 1.3);
    EXPECT_GT(energy_share(boo, 200, 2000), 0.75);
    EXPECT_LT(energy_share(boo, 0, 100), 0.05);
}

}  // namespace
}  // namespace zor
