// A control's properties, declared once: which layout row field sets each, whether the renderer
// draws it, and under which key the headless dump shows it. The layout, the fingerprint and the
// dump all walk this one table, so a property added here reaches all three.
#pragma once

#include <tuple>

#include "platform/forms/control.h"
#include "platform/forms/layout.h"

namespace zor {

class JsonWriter;

// The layout rows leave this property to the logic.
struct NoRow {};

// The dump's key for the property on a control of this kind, or nullptr where it is left out.
using DumpKey = const char* (*)(ControlKind);

template <class Field, class Row>
struct Property {
    const char* name;
    Field field;  // the control's member, as a reference
    Row row;      // the layout row's member that sets it, as a reference, or NoRow
    bool drawn;   // enters the fingerprint
    DumpKey dump;
};
// Aggregates get no deduced arguments before C++20's rule reached every compiler (clang 14).
template <class Field, class Row>
Property(const char*, Field, Row, bool, DumpKey) -> Property<Field, Row>;

namespace property_dump {
constexpr bool has_text(ControlKind k) {
    return k != ControlKind::Picture && k != ControlKind::Shape && k != ControlKind::Box;
}
constexpr const char* never(ControlKind) {
    return nullptr;
}
}  // namespace property_dump

#define ZOR_FIELD(path)    \
    [](auto& x) -> auto& { \
        return x.path;     \
    }
#define ZOR_DUMP(key, when) \
    []([[maybe_unused]] ControlKind k) -> const char* { return (when) ? key : nullptr; }

// In the dump's key order, among the properties it shows.
inline constexpr auto kControlProperties = std::make_tuple(
    Property{"Left", ZOR_FIELD(Left), ZOR_FIELD(place.left), true, ZOR_DUMP("Left", true)},
    Property{"Top", ZOR_FIELD(Top), ZOR_FIELD(place.top), true, ZOR_DUMP("Top", true)},
    Property{"Width", ZOR_FIELD(Width), ZOR_FIELD(place.width), true, ZOR_DUMP("Width", true)},
    Property{"Height", ZOR_FIELD(Height), ZOR_FIELD(place.height), true, ZOR_DUMP("Height", true)},
    Property{"Visible", ZOR_FIELD(Visible), ZOR_FIELD(visible), true, ZOR_DUMP("Visible", true)},
    Property{"Enabled", ZOR_FIELD(Enabled), NoRow{}, true, property_dump::never},
    // Only the focus order reads it; the focus itself enters the fingerprint on its own.
    Property{"TabStop", ZOR_FIELD(TabStop), ZOR_FIELD(tab_stop), false, property_dump::never},
    Property{"Caption", ZOR_FIELD(Caption), ZOR_FIELD(caption), true,
             [](ControlKind k) -> const char* {
                 if (!property_dump::has_text(k)) return nullptr;
                 return k == ControlKind::TextBox ? "Text" : "Caption";
             }},
    Property{"font.name", ZOR_FIELD(font.name), ZOR_FIELD(font.name), true, property_dump::never},
    Property{"font.size", ZOR_FIELD(font.size), ZOR_FIELD(font.size), true,
             ZOR_DUMP("FontSize", property_dump::has_text(k))},
    Property{"font.bold", ZOR_FIELD(font.bold), ZOR_FIELD(font.bold), true, property_dump::never},
    Property{"font.italic", ZOR_FIELD(font.italic), ZOR_FIELD(font.italic), true,
             property_dump::never},
    Property{"font.underline", ZOR_FIELD(font.underline), ZOR_FIELD(font.underline), true,
             property_dump::never},
    Property{"ForeColor", ZOR_FIELD(ForeColor), ZOR_FIELD(fore), true,
             ZOR_DUMP("ForeColor", property_dump::has_text(k))},
    Property{"Value", ZOR_FIELD(Value), ZOR_FIELD(value), true,
             ZOR_DUMP("Value", k == ControlKind::OptionButton || k == ControlKind::CheckBox)},
    Property{"picture", ZOR_FIELD(picture), ZOR_FIELD(picture), true,
             ZOR_DUMP("Picture", k == ControlKind::Picture)},
    Property{"BackColor", ZOR_FIELD(BackColor), ZOR_FIELD(back), true, property_dump::never},
    Property{"transparent", ZOR_FIELD(transparent), ZOR_FIELD(transparent), true,
             property_dump::never},
    Property{"alignment", ZOR_FIELD(alignment), ZOR_FIELD(alignment), true, property_dump::never},
    Property{"border", ZOR_FIELD(border), ZOR_FIELD(border), true, property_dump::never},
    Property{"stretch", ZOR_FIELD(stretch), ZOR_FIELD(stretch), true, property_dump::never},
    Property{"FillColor", ZOR_FIELD(FillColor), ZOR_FIELD(fill), true, property_dump::never},
    Property{"filled", ZOR_FIELD(filled), ZOR_FIELD(filled), true, property_dump::never},
    Property{"BorderColor", ZOR_FIELD(BorderColor), ZOR_FIELD(border_color), true,
             property_dump::never},
    Property{"BorderWidth", ZOR_FIELD(BorderWidth), ZOR_FIELD(border_width), true,
             property_dump::never},
    // Held down by the mouse or a key: the logic's, never a layout's.
    Property{"pressed", ZOR_FIELD(pressed), NoRow{}, true, property_dump::never});

#undef ZOR_FIELD
#undef ZOR_DUMP

template <class Visit>
constexpr void for_each_control_property(Visit&& visit) {
    std::apply([&](const auto&... property) { (visit(property), ...); }, kControlProperties);
}

// The layout row's value as the control holds it: a row names its picture by a function that
// looks it up when the row is applied.
template <class T>
T from_row(const T& value) {
    return value;
}
inline PictureRef from_row(PictureRef (*picture)()) {
    return picture ? picture() : nullptr;
}

// The dump's fields of one control, in the declaration's order.
void write_control_properties(JsonWriter& json, const Control& control);

}  // namespace zor
