// Levels of 16-bit PCM as a listener meets them: the peak, the loudness over the sound, the
// loud passages (the 95th percentile of 50 ms RMS windows), the loudest moment and the clipped
// samples. Shared by the mix benchmark and the tests that guard the mix, so both measure alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace tool {

struct PcmLevels {
    double seconds = 0;  // from the first sounding frame to the last
    int peak = 0;        // largest |sample|
    double rms = 0;      // over the sounding span, both channels
    double loud = 0;     // 95th percentile of the 50 ms windows' RMS
    double loudest = 0;  // the loudest 50 ms window's RMS
    double loudest_at_s = 0;
    int64_t clipped = 0;  // samples at full scale, where a sum was cut off
};

// Full scale is 32768; a full-scale sine has an RMS of -3 dBFS. Silence reads as -120.
inline double dbfs(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude / 32768.0) : -120.0;
}

// Raw interleaved little-endian 16-bit samples, as SDL's disk audio driver writes them.
inline std::vector<int16_t> read_raw_pcm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

inline PcmLevels measure_pcm(const std::vector<int16_t>& samples, int channels, int rate) {
    PcmLevels levels;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    auto frame_silent = [&](size_t f) {
        for (int c = 0; c < channels; ++c)
            if (samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] != 0)
                return false;
        return true;
    };
    size_t first = 0, end = frames;
    while (first < end && frame_silent(first)) ++first;
    while (end > first && frame_silent(end - 1)) --end;
    if (first == end) return levels;
    levels.seconds = static_cast<double>(end - first) / rate;

    const size_t window = static_cast<size_t>(rate) / 20;
    std::vector<double> windows;
    double sum = 0, window_sum = 0;
    size_t window_start = first;
    for (size_t f = first; f < end; ++f) {
        for (int c = 0; c < channels; ++c) {
            const int s = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            levels.peak = std::max(levels.peak, std::abs(s));
            if (s >= 32767 || s <= -32767) ++levels.clipped;
            const double v = static_cast<double>(s) * s;
            sum += v;
            window_sum += v;
        }
        const size_t taken = f + 1 - window_start;
        // A sound shorter than a window is one window; a last part window is dropped.
        if (taken == window || (f + 1 == end && windows.empty())) {
            const size_t n = taken * static_cast<size_t>(channels);
            windows.push_back(std::sqrt(window_sum / static_cast<double>(n)));
            if (windows.back() > levels.loudest) {
                levels.loudest = windows.back();
                levels.loudest_at_s = static_cast<double>(window_start - first) / rate;
            }
            window_sum = 0;
            window_start = f + 1;
        }
    }
    levels.rms =
        std::sqrt(sum / static_cast<double>((end - first) * static_cast<size_t>(channels)));
    std::vector<double> sorted = windows;
    const size_t at = std::min(sorted.size() - 1, sorted.size() * 95 / 100);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
    levels.loud = sorted[at];
    return levels;
}

}  // namespace tool
