// A screen's layout as data: one row per control, copied from the layout table and applied
// when the screen loads, and one row for the window itself.
#pragma once

#include <span>
#include <string>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/picture.h"
#include "platform/forms/window_layout.h"

namespace zor {

class Form;

struct Place {
    float left = 0, top = 0, width = 0, height = 0;  // twips
};

struct LayoutRow {
    const char* name = nullptr;  // none where the row is given with its member
    int index = -1;              // -1: not an element of a control array
    ControlKind kind = ControlKind::Label;
    Place place{};
    const char* caption = "";
    Font font{};
    Color fore = RGB(0, 0, 0);
    Color back = RGB(192, 192, 192);
    bool transparent = false;
    Alignment alignment = Alignment::Left;
    bool border = false;
    PictureRef (*picture)() = nullptr;  // looked up when the row is applied
    bool stretch = false;
    bool filled = false;
    Color fill = RGB(0, 0, 0);
    Color border_color = RGB(0, 0, 0);
    int border_width = 1;
    int value = 0;
    bool visible = true;
    bool tab_stop = true;
};

struct FormLayout {
    const char* caption;
    Place client{};  // the client area's place on the desktop and its size
    Color back = RGB(192, 192, 192);
    bool close_box = true;
    PictureRef (*icon)() = nullptr;
};

void apply_layout(Form& form, const FormLayout& window);
// The window's client area at scale 1, in pixels.
Size client_size(const FormLayout& window);
// The row's properties onto the control; its name, index and kind are the control's own.
void apply_row(Control& control, const LayoutRow& row);
// Throws std::logic_error for a row whose control the form lacks or whose kind differs: a
// layout that does not match its screen is a programming error, found by the first load.
void apply_layout(Form& form, std::span<const LayoutRow> rows);

}  // namespace zor

// A screen's control declared once, as a member with its layout row (without .name): the
// member's name is the control's, and the members' order is the stacking order.
#define ZOR_CONTROL(member, ...)                     \
    ::zor::Control member {                          \
        *this, #member, ::zor::LayoutRow __VA_ARGS__ \
    }
// A control array with one row per element, each row giving its .index.
#define ZOR_CONTROL_ARRAY(member, ...) \
    ::zor::ControlArray member {       \
        *this, #member, {              \
            __VA_ARGS__                \
        }                              \
    }
