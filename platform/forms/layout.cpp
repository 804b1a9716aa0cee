#include "platform/forms/layout.h"

#include <stdexcept>

#include "platform/forms/form.h"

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

void apply_layout(Form& form, std::span<const LayoutRow> rows) {
    for (const LayoutRow& row : rows) {
        const std::string full =
            row.index < 0 ? row.name
                          : std::string(row.name) + "(" + std::to_string(row.index) + ")";
        Control* c = form.find_control(full);
        if (!c) throw std::logic_error(form.name() + " has no control " + full);
        if (c->kind != row.kind) throw std::logic_error(form.name() + "." + full + ": wrong kind");
        c->Left = row.place.left;
        c->Top = row.place.top;
        c->Width = row.place.width;
        c->Height = row.place.height;
        c->Caption = row.caption;
        c->font = row.font;
        c->ForeColor = row.fore;
        c->BackColor = row.back;
        c->transparent = row.transparent;
        c->alignment = row.alignment;
        c->border = row.border;
        c->picture = row.picture ? row.picture() : nullptr;
        c->stretch = row.stretch;
        c->filled = row.filled;
        c->FillColor = row.fill;
        c->BorderColor = row.border_color;
        c->BorderWidth = row.border_width;
        c->Value = row.value;
        c->Visible = row.visible;
        c->TabStop = row.tab_stop;
    }
}

}  // namespace zor
