/*
 * Checks that the list of control properties and the code fed by it agree. The main test walks the
 * list with for_each_control_property, changes one property at a time through the alter overload
 * for its type, and compares the fingerprint and the dump before and after. Properties with a
 * layout column are then set through a LayoutRow as well. A second test builds one button in two
 * ways from the same row and expects equal results.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "platform/formats/json_writer.h"
#include "platform/forms/appearance_hash.h"
#include "platform/forms/control_properties.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

// One control of every kind, so each property is seen where the dump shows it.
constexpr ControlKind kKinds[] = {
    ControlKind::Picture, ControlKind::Label,        ControlKind::Shape,    ControlKind::Box,
    ControlKind::Button,  ControlKind::OptionButton, ControlKind::CheckBox, ControlKind::TextBox};

struct Sample : Form {
    Sample(Host& host, ControlKind kind) : Form(host, "Sample"), control(*this, kind, "Control1") {}
    Control control;
};

// One picture for the whole run, so alter can tell by comparing with dot() whether a control
// already holds it.
PictureRef dot() {
    static const PictureRef p = make_picture("dot", 1, 1, {0xFF000000u});
    return p;
}

// A value other than the one held, whatever the property's type.
void alter(float& v) {
    v += 15;
}
void alter(double& v) {
    v += 1.5;
}
void alter(bool& v) {
    v = !v;
}
void alter(int32_t& v) {
    // Changes each of the three low bytes, carries included, so a colour differs in all its
    // channels.
    v += 0x010203;
}
void alter(std::string& v) {
    v += "字";
}
void alter(const char*& v) {
    v = "字";
}
void alter(Alignment& v) {
    v = v == Alignment::Center ? Alignment::Right : Alignment::Center;
}
void alter(PictureRef& v) {
    v = v == dot() ? nullptr : dot();
}
// Layout rows name a picture by the function that makes it, so this overload takes a reference to
// a function pointer.
void alter(PictureRef (*&v)()) {
    v = dot;
}

// The properties are written as members, so they need an object opened around them to make a
// document.
std::string dump_of(const Control& c) {
    JsonWriter json;
    json.begin_object();
    write_control_properties(json, c);
    json.end_object();
    return json.str();
}

// True when the property has a layout column. Properties without one carry NoRow in its place, and
// the test below must skip them at compile time because property.row could not be called.
template <class Property>
constexpr bool has_row() {
    return !std::is_same_v<std::decay_t<decltype(std::declval<Property>().row)>, NoRow>;
}

// A property declared once reaches the fingerprint, the dump and the layout rows; a new one
// that one of them missed fails here.
TEST(ControlProperties, EachReachesTheFingerprintTheDumpAndTheLayout) {
    testing::HostFixture fx;
    int dumped = 0;
    int laid_out = 0;
    for_each_control_property([&](const auto& property) {
        SCOPED_TRACE(property.name);
        bool shown_somewhere = false;
        for (ControlKind kind : kKinds) {
            // Built anew for each kind, since alter leaves the control changed.
            Sample form(fx.host, kind);
            const uint64_t hash = appearance_hash(form);
            const std::string dump = dump_of(form.control);
            alter(property.field(form.control));
            // Works in both directions: a drawn property must move the fingerprint, and one that
            // is not drawn must leave it alone.
            EXPECT_EQ(appearance_hash(form) != hash, property.drawn);
            // The dump's key depends on the kind, and null means that this kind does not show the
            // property. In that case the altered control must give the same dump as before.
            if (const char* key = property.dump(kind)) {
                shown_somewhere = true;
                EXPECT_NE(dump.find("\"" + std::string(key) + "\":"), std::string::npos) << dump;
                EXPECT_NE(dump_of(form.control), dump);
            } else {
                EXPECT_EQ(dump_of(form.control), dump);
            }
        }
        // Adds one per property, however many kinds show it.
        dumped += shown_somewhere;
        if constexpr (has_row<decltype(property)>()) {
            Sample form(fx.host, ControlKind::Label);
            const Sample untouched(fx.host, ControlKind::Label);
            LayoutRow row{.kind = ControlKind::Label};
            alter(property.row(row));
            apply_row(form.control, row);
            // The row and the control may hold a value in different types, so from_row converts
            // the row's side before the comparison.
            EXPECT_EQ(property.field(form.control), from_row(property.row(row)));
            // Without this, a column whose altered value matched the control's own default would
            // pass even if apply_row ignored it.
            EXPECT_NE(property.field(form.control), property.field(untouched.control));
            ++laid_out;
        }
    });
    // Left, Top, Width, Height, Visible, the text, FontSize, ForeColor, Value, Picture.
    EXPECT_EQ(dumped, 10);
    EXPECT_GE(laid_out, 20);
}

// A row applied by name and the same row given with its member make the same control.
TEST(ControlProperties, RowByNameAndRowWithMemberAgree) {
    testing::HostFixture fx;
    const LayoutRow row{.kind = ControlKind::Button,
                        .place = {1575, 2160, 3060, 540},
                        .caption = "スコアトライアル",
                        .font = {"ＭＳ ゴシック", 11.25, true},
                        .fore = RGB(1, 2, 3),
                        .picture = dot,
                        .tab_stop = false};
    struct ByName : Form {
        explicit ByName(Host& h) : Form(h, "A"), Command1(*this, ControlKind::Button, "Command1") {}
        Control Command1;
    } by_name(fx.host);
    LayoutRow named = row;
    // apply_layout finds the control by this name, while the form below hands the row straight to
    // its member.
    named.name = "Command1";
    apply_layout(by_name, std::span<const LayoutRow>(&named, 1));
    struct WithMember : Form {
        WithMember(Host& h, const LayoutRow& r) : Form(h, "B"), Command1(*this, "Command1", r) {}
        Control Command1;
    } with_member(fx.host, row);
    EXPECT_EQ(dump_of(by_name.Command1), dump_of(with_member.Command1));
    EXPECT_EQ(appearance_hash(by_name.Command1), appearance_hash(with_member.Command1));
    // TabStop is not among the ten dumped properties, so it is checked by itself.
    EXPECT_FALSE(with_member.Command1.TabStop);
}

}  // namespace
}  // namespace zor
