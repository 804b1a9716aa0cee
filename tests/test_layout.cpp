/*
 * Applies layout tables to a running form and checks what lands on its controls. Each test
 * registers Sample with the host fixture, starts it by name and takes it back as the active form
 * before using its controls. Rows find their control by array name and index, and a row that finds
 * none, or one of another kind, throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

class Sample final : public Form {
public:
    // Label2 is given a list of indexes, so it holds 0 and 2 with a gap at 1; Com is given a
    // count, so its indexes run from 0 to 2.
    explicit Sample(Host& h)
        : Form(h, "Sample"),
          Label2(*this, ControlKind::Label, "Label2", {0, 2}),
          Com(*this, ControlKind::Button, "Com", 3) {
        Com.on_click([this](int index) { clicked.push_back(index); });
    }
    ControlArray Label2;
    ControlArray Com;
    std::vector<int> clicked;
};

// The picture is static so that every call hands back the same one, and what the row put on the
// button can be compared with dot().
PictureRef dot() {
    static const PictureRef p = make_picture("dot", 1, 1, {0xFF000000u});
    return p;
}

constexpr FormLayout kWindow{
    .caption = "見本", .client = {750, 855, 6300, 4785}, .close_box = false};
const LayoutRow kRows[] = {
    {.name = "Label2",
     .index = 2,
     .kind = ControlKind::Label,
     .place = {810, 1485, 3495, 225},
     .caption = "ＭＩＤＩ",
     .font = {"ＭＳ Ｐゴシック", 11.25},
     .transparent = true},
    {.name = "Com",
     .index = 1,
     .kind = ControlKind::Button,
     .place = {1575, 2160, 3060, 540},
     .caption = "スコアトライアル",
     .picture = dot,
     .tab_stop = false},
};

TEST(Layout, RowsAndWindowAreAppliedAsWritten) {
    testing::HostFixture f;
    f.define<Sample>("Sample");
    f.host.start("Sample");
    auto& s = *static_cast<Sample*>(f.host.active_form());
    apply_layout(s, kWindow);
    apply_layout(s, kRows);
    EXPECT_EQ(s.Caption, "見本");
    // 6300 is the third number of client, its width; the frame adds kFrameTwips on each side.
    EXPECT_EQ(s.Width(), 6300 + 2 * Form::kFrameTwips);
    EXPECT_FALSE(s.close_box);
    const Control& l = s.Label2[2];
    EXPECT_EQ(l.full_name(), "Label2(2)");
    EXPECT_EQ(l.Left, 810);
    EXPECT_EQ(l.Height, 225);
    EXPECT_EQ(l.font.size, 11.25);
    EXPECT_TRUE(l.transparent);
    EXPECT_EQ(s.Com[1].picture, dot());
    EXPECT_FALSE(s.Com[1].takes_focus());
    EXPECT_FALSE(s.Label2.has(1));
    EXPECT_THROW(s.Label2[1], std::out_of_range);
}

TEST(Layout, OneHandlerServesTheWholeArray) {
    testing::HostFixture f;
    f.define<Sample>("Sample");
    f.host.start("Sample");
    auto& s = *static_cast<Sample*>(f.host.active_form());
    f.host.click(s.Com[2]);
    f.host.click(s.Com[0]);
    EXPECT_EQ(s.clicked, (std::vector<int>{2, 0}));
    EXPECT_EQ(s.find_control("Com(2)"), &s.Com[2]);
}

TEST(Layout, ARowThatDoesNotMatchItsScreenIsRefused) {
    testing::HostFixture f;
    f.define<Sample>("Sample");
    f.host.start("Sample");
    Form& s = *f.host.active_form();
    const LayoutRow missing[] = {{.name = "Label2", .index = 1}};
    // Com(0) exists but is a button, so the kind alone is what gets this row refused.
    const LayoutRow wrong_kind[] = {{.name = "Com", .index = 0, .kind = ControlKind::Label}};
    EXPECT_THROW(apply_layout(s, missing), std::logic_error);
    EXPECT_THROW(apply_layout(s, wrong_kind), std::logic_error);
}

}  // namespace
}  // namespace zor
