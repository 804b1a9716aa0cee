/*
 * Copies declared layout data onto a live form: the window's own properties first, or each row
 * onto the control it names. The controls must already exist, as rows only set properties and a
 * missing or mismatched control throws.
 */
#include "platform/forms/layout.h"

#include <stdexcept>
#include <type_traits>

#include "platform/forms/control_properties.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"

namespace zor {

void apply_layout(Form& form, const FormLayout& window) {
    form.Caption = window.caption;
    form.Left = window.client.left;
    form.Top = window.client.top;
    form.ScaleWidth = window.client.width;
    form.ScaleHeight = window.client.height;
    form.BackColor = window.back;
    form.close_box = window.close_box;
    form.icon = window.icon ? window.icon() : nullptr;
}

Size client_size(const FormLayout& window) {
    return {static_cast<int>(px_ceil(window.client.width, 1)),
            static_cast<int>(px_ceil(window.client.height, 1))};
}

void apply_row(Control& c, const LayoutRow& row) {
    for_each_control_property([&](const auto& property) {
        // A property whose row accessor is NoRow has no layout value, so it is skipped at compile
        // time and the control keeps what it had.
        if constexpr (!std::is_same_v<std::decay_t<decltype(property.row)>, NoRow>)
            property.field(c) = from_row(property.row(row));
    });
}

void apply_layout(Form& form, std::span<const LayoutRow> rows) {
    for (const LayoutRow& row : rows) {
        // A negative index means a single control; index 2 of a control array looks for the name
        // followed by (2).
        const std::string full =
            row.index < 0 ? row.name
                          : std::string(row.name) + "(" + std::to_string(row.index) + ")";
        Control* c = form.find_control(full);
        if (!c) throw std::logic_error(form.name() + " has no control " + full);
        if (c->kind != row.kind) throw std::logic_error(form.name() + "." + full + ": wrong kind");
        apply_row(*c, row);
    }
}

}  // namespace zor
