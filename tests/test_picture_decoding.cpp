// Pictures decoded from the XPM text the art is kept in.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/forms/picture.h"

namespace zor {
namespace {

TEST(PictureDecoding, KeysOfOneOrMoreCharactersNameTheirColours) {
    // Two-character keys that share a first character, so a key cut short gives the wrong one.
    const char* const two[] = {"3 2 3 2",   "aa c #FF0000", "ab c #00FF00",
                               "b. c None", "aaabb.",       "b.abaa"};
    const PictureRef p = picture_from_xpm(two, "two");
    ASSERT_EQ(p->width, 3);
    ASSERT_EQ(p->height, 2);
    EXPECT_EQ(p->argb,
              (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0u, 0u, 0xFF00FF00u, 0xFFFF0000u}));
    // Runs of one key across rows, and the named colours.
    const char* const one[] = {"2 2 2 1", "x c black", "o c white", "xx", "xo"};
    EXPECT_EQ(picture_from_xpm(one, "one")->argb,
              (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu}));
}

TEST(PictureDecoding, BrokenTextIsRefusedWithTheReason) {
    const struct {
        const char* name;
        std::vector<const char*> xpm;
        const char* reason;
    } cases[] = {
        {"pixel after a run", {"3 1 1 1", "x c #000000", "xxy"}, "undefined XPM pixel"},
        {"short row", {"3 1 1 1", "x c #000000", "xx"}, "XPM row 0 has wrong width"},
        {"no colour", {"1 1 1 1", "x m #000000", "x"}, "XPM colour needs 'c'"},
        {"bad header", {"1 1 1", "x c #000000", "x"}, "bad XPM header"},
        {"bad colour", {"1 1 1 1", "x c #00000G", "x"}, "bad colour #00000G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            picture_from_xpm(c.xpm.data(), "p");
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("p: ") + c.reason);
        }
    }
}

}  // namespace
}  // namespace zor
