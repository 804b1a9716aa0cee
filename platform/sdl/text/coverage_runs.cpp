/*
 * Packs coverage into one stream of codes and unpacks a stretch of a row from it. No run crosses a
 * row's end, so a row is decoded from its own offset without those above. Within a row there is no
 * index: decoding starts at column 0 and drops what lies left of the stretch.
 */
#include "platform/sdl/text/coverage_runs.h"

#include <algorithm>
#include <cstring>

namespace zor {
namespace {

// A code byte: below 0x80 a run of 1 to 128 clear pixels, below 0xC0 a run of 1 to 64 covered
// ones, else 1 to 64 pixels whose coverage follows.
constexpr uint8_t kCovered = 0x80, kAsIs = 0xC0;
// Lengths are stored less one, so the longest runs code as 0x7F, 0xBF and 0xFF, each the last
// value of its kind.
constexpr int kMaxClear = 128, kMaxRun = 64;

}  // namespace

CoverageRuns::CoverageRuns(const uint8_t* coverage, int w, int h) : w_(w), h_(h) {
    starts_.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        starts_.push_back(static_cast<uint32_t>(codes_.size()));
        const uint8_t* in = coverage + static_cast<size_t>(y) * static_cast<size_t>(w);
        // A row of 0 0 0 255 255 90 becomes 0x02, 0x81, 0xC0, 90.
        for (int x = 0; x < w;) {
            const uint8_t v = in[x];
            int n = 1;
            if (v == 0 || v == 255) {
                const int most = v == 0 ? kMaxClear : kMaxRun;
                while (x + n < w && n < most && in[x + n] == v) ++n;
                codes_.push_back(static_cast<uint8_t>((v == 0 ? 0 : kCovered) + n - 1));
            } else {
                while (x + n < w && n < kMaxRun && in[x + n] != 0 && in[x + n] != 255) ++n;
                codes_.push_back(static_cast<uint8_t>(kAsIs + n - 1));
                codes_.insert(codes_.end(), in + x, in + x + n);
            }
            x += n;
        }
    }
    starts_.push_back(static_cast<uint32_t>(codes_.size()));
    codes_.shrink_to_fit();
}

// x + n must not pass the width: the loop stops by column alone and would read on into the next
// row's codes.
void CoverageRuns::row(int y, int x, int n, uint8_t* out) const {
    const uint8_t* code = codes_.data() + starts_[static_cast<size_t>(y)];
    const int end = x + n;
    for (int at = 0; at < end;) {
        const uint8_t c = *code++;
        int count = 0;
        const uint8_t* literal = nullptr;
        uint8_t value = 0;
        if (c < kCovered) {
            count = c + 1;
        } else if (c < kAsIs) {
            count = c - kCovered + 1;
            value = 255;
        } else {
            count = c - kAsIs + 1;
            literal = code;
            // Stepped over even when the run is clipped away, or its coverage would be read as
            // codes.
            code += count;
        }
        // The part of this run inside [x, end).
        const int from = std::max(at, x), to = std::min(at + count, end);
        if (from < to) {
            uint8_t* dst = out + (from - x);
            if (literal)
                std::memcpy(dst, literal + (from - at), static_cast<size_t>(to - from));
            else
                std::memset(dst, value, static_cast<size_t>(to - from));
        }
        at += count;
    }
}

}  // namespace zor
