#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sdl/sdl_screenshot.h"

namespace zor::testing {

namespace fs = std::filesystem;

void expect_matches_golden(const Form& form, const std::string& name) {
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
    if (const char* update = std::getenv("ZOR_UPDATE_GOLDEN"); update && *update == '1') {
        fs::copy_file(actual_path, golden, fs::copy_options::overwrite_existing);
        std::printf("wrote %s\n", golden.c_str());
    }
    int ew = 0, eh = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(load_png_argb(golden, ew, eh, expected, error)) << error;
    ASSERT_EQ(ew, w);
    ASSERT_EQ(eh, h);
    size_t off = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>(actual[i] >> shift & 0xFF);
            const int e = static_cast<int>(expected[i] >> shift & 0xFF);
            if (std::abs(a - e) > 8) {
                ++off;
                break;
            }
        }
    }
    // Loose enough for rounding in a blend, tight enough that one widget's edge drawn wrong
    // (a couple of hundred pixels) fails.
    EXPECT_LE(off, actual.size() / 2000)
        << off << " pixels differ from " << golden << "; the actual picture is " << actual_path;
}

}  // namespace zor::testing
