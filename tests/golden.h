// Whole screens against their golden PNGs: rendered at scale 1 by the software renderer,
// compared with a small per-pixel tolerance. ZOR_UPDATE_GOLDEN=1 records them anew.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/sdl/sdl_screenshot.h"

namespace zor::testing {

inline std::string golden_scratch(const std::string& file) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "zor-golden" /
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

inline void expect_matches_golden(const Form& form, const std::string& name) {
    const std::string actual_path = golden_scratch(name);
    std::string error;
    ASSERT_TRUE(save_form_png(form, actual_path, 1, error)) << error;
    const std::string golden = std::string(ZOR_TEST_DATA_DIR) + "/" + name;
    if (const char* update = std::getenv("ZOR_UPDATE_GOLDEN"); update && *update == '1') {
        std::filesystem::copy_file(actual_path, golden,
                                   std::filesystem::copy_options::overwrite_existing);
        std::printf("wrote %s\n", golden.c_str());
    }
    int aw = 0, ah = 0, ew = 0, eh = 0;
    std::vector<uint32_t> actual, expected;
    ASSERT_TRUE(load_png_argb(actual_path, aw, ah, actual, error)) << error;
    ASSERT_TRUE(load_png_argb(golden, ew, eh, expected, error)) << error;
    ASSERT_EQ(ew, aw);
    ASSERT_EQ(eh, ah);
    size_t off = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>(actual[i] >> shift & 0xFF) -
                         static_cast<int>(expected[i] >> shift & 0xFF)) > 8) {
                ++off;
                break;
            }
    // Loose enough for rounding in a blend, tight enough that one control drawn wrong fails.
    EXPECT_LE(off, actual.size() / 2000)
        << off << " pixels differ from " << golden << "; the actual picture is " << actual_path;
}

}  // namespace zor::testing
