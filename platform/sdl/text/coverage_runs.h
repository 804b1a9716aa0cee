// A text's glyph coverage, run-length coded: most of a text is clear or fully covered, so it is
// kept as runs of those two and the edge pixels between them as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor {

class CoverageRuns {
public:
    CoverageRuns() = default;
    // `w` x `h` coverage bytes, row by row.
    CoverageRuns(const uint8_t* coverage, int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    // Row y's coverage of columns [x, x + n) into out.
    void row(int y, int x, int n, uint8_t* out) const;
    size_t bytes() const { return codes_.capacity() + starts_.capacity() * sizeof(uint32_t); }

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> codes_;
    std::vector<uint32_t> starts_;  // where each row's codes begin, and the end
};

}  // namespace zor
