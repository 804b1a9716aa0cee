/*
 * Renders a form to a PNG in a temporary folder, reads it back and compares it with the stored
 * golden word by word. Both pictures thus come through the same loader. On a mismatch it writes a
 * second PNG marking the differences, and the failure names the files, the count and the first
 * differing pixel. A failed step ends the comparison there, but the calling test goes on.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sdl/draw/png_file.h"
#include "platform/sdl/draw/sdl_screenshot.h"

namespace zor::testing {

namespace fs = std::filesystem;

namespace {

// Differing pixels in opaque red over a dimmed grey copy of the golden, so the place of each
// difference reads at a glance.
std::vector<uint32_t> difference_image(const std::vector<uint32_t>& expected,
                                       const std::vector<uint32_t>& actual) {
    std::vector<uint32_t> out(actual.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            out[i] = 0xFFFF0000;
            continue;
        }
        // The mean of the channels is squeezed into 128 to 191, pale enough for red to stand out:
        // 0xFF204060 has mean 64, so 128 + 16 = 144 gives 0xFF909090.
        const uint32_t p = expected[i];
        const uint32_t grey = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
        const uint32_t dim = 128 + grey / 4;
        out[i] = 0xFF000000 | dim << 16 | dim << 8 | dim;
    }
    return out;
}

}  // namespace

void expect_matches_golden(const Form& form, const std::string& name) {
    // Must be called while a test runs, as the folder takes that test's name.
    const fs::path dir = fs::path(::testing::TempDir()) / "zor-golden" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    const std::string actual_path = (dir / (name + ".png")).string();
    std::string error;
    ASSERT_TRUE(save_form_png(form, actual_path, 1, error)) << error;
    int w = 0, h = 0;
    std::vector<uint32_t> actual;
    ASSERT_TRUE(load_png_argb(actual_path, w, h, actual, error)) << error;

    const std::string golden = std::string(ZOR_TEST_DATA_DIR) + "/" + name + ".png";
    // The new golden is written before the comparison, which then reads it back like any other.
    if (const char* update = std::getenv("ZOR_UPDATE_GOLDEN"); update && *update == '1') {
        fs::copy_file(actual_path, golden, fs::copy_options::overwrite_existing);
        std::printf("wrote %s\n", golden.c_str());
    }
    int ew = 0, eh = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(load_png_argb(golden, ew, eh, expected, error)) << error;
    // Equal sizes come first: one index means the same place in both pictures only when their
    // widths agree.
    ASSERT_TRUE(ew == w && eh == h)
        << golden << " is " << ew << " x " << eh << " pixels, the rendered picture " << w << " x "
        << h << "; the actual picture is " << actual_path;
    size_t off = 0;
    size_t first = actual.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i]) continue;
        // off is 0 only at the first difference, so first keeps the earliest index in row order.
        if (off++ == 0) first = i;
    }
    if (off == 0) return;
    const std::string diff_path = (dir / (name + ".diff.png")).string();
    const std::vector<uint32_t> diff = difference_image(expected, actual);
    ASSERT_TRUE(write_png_argb(diff_path, w, h, diff.data(), w * 4, error)) << error;
    char first_pixels[64];
    std::snprintf(first_pixels, sizeof first_pixels, "%08X where the golden has %08X",
                  static_cast<unsigned>(actual[first]), static_cast<unsigned>(expected[first]));
    // The index is turned back into a place: in a picture 640 wide, 1290 is column 10 of row 2.
    ADD_FAILURE() << off << " pixels differ from " << golden << ", the first at ("
                  << first % static_cast<size_t>(w) << ", " << first / static_cast<size_t>(w)
                  << "): " << first_pixels << ".\n  actual picture:  " << actual_path
                  << "\n  difference (red): " << diff_path;
}

}  // namespace zor::testing
