/*
 * Controls add themselves to their form when constructed, and work out their display name and
 * whether they can be used or focused.
 */
#include "platform/forms/control.h"

#include "platform/forms/form.h"
#include "platform/forms/layout.h"

namespace zor {

Control::Control(Form& owner_form, ControlKind k, std::string n, int i)
    : owner(owner_form), kind(k), name(std::move(n)), index(i) {
    owner.add(this);
}

// box must not be null, as its form becomes this control's owner.
Control::Control(Control* box, ControlKind k, std::string n, int i)
    : owner(box->owner), parent(box), kind(k), name(std::move(n)), index(i) {
    owner.add(this);
}

Control::Control(Form& owner_form, std::string n, const LayoutRow& row)
    : Control(owner_form, row.kind, std::move(n), row.index) {
    apply_row(*this, row);
}

std::string Control::full_name() const {
    // A negative index means no index; "Cell" with index 2 gives "Cell(2)".
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

bool Control::usable() const {
    // A hidden or disabled box makes everything inside it unusable.
    for (const Control* p = this; p; p = p->parent)
        if (!p->Visible || !p->Enabled) return false;
    return true;
}

bool Control::takes_focus() const {
    if (!TabStop) return false;
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::OptionButton:
        case ControlKind::CheckBox:
        case ControlKind::TextBox:
            return true;
        default:
            return false;
    }
}

}  // namespace zor
