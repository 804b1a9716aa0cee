/*
 * Builds a screen's controls and timers from layout rows, with a flag that picks the versus screen
 * or the score trial. Where a row says that the screen has no such control, the constructors
 * throw, the _if functions return an empty optional and the array builder skips the row. Each
 * control starts from the row's look and then goes through take_column for its box, the score
 * trial's changes and its place in a repeated row. Boxes are found by name on the screen, so a box
 * has to be built before what sits in it.
 */
#include "arena/arena_layout.h"

#include <stdexcept>
#include <vector>

#include "platform/forms/form.h"

namespace zor {
namespace {

// A member declared as always there whose row says a screen has none of it is a programming
// error, found by that screen's first load.
std::string on_screen_or_throw(bool on, const Form& screen, std::string name) {
    if (!on) throw std::logic_error(screen.name() + " has no " + name);
    return name;
}

// Null means that the row names no box and the control sits on the form itself.
Control* box_of(const Form& screen, const ArenaRow& row) {
    if (!row.in) return nullptr;
    Control* box = screen.find_control(row.in);
    if (!box) throw std::logic_error(screen.name() + " has no box " + row.in);
    return box;
}

// The look is applied as the layout's rows are; the score trial's column then changes what it
// names, on element `element` of the row.
void take_column(Control& c, const ArenaRow& row, bool versus, int element, Control* box) {
    c.parent = box;
    if (!versus) {
        if (row.trial.place) {
            c.Left = row.trial.place->left;
            c.Top = row.trial.place->top;
            c.Width = row.trial.place->width;
            c.Height = row.trial.place->height;
        }
        if (row.trial.unscaled) c.stretch = false;
        if (row.trial.caption) c.Caption = row.trial.caption;
    }
    // After the trial's place, so the spacing counts from the Left in force: element 2 of hit, at
    // 840 with spacing 600, gets index 2 and Left 2040.
    c.index += element;
    c.Left += row.spacing * static_cast<float>(element);
}

}  // namespace

bool on_screen(const ArenaRow& row, bool versus) {
    return versus ? !row.versus_none : !row.trial.none;
}

// A timer row can leave out only the versus screen, so the score trial has each timer.
bool on_screen(const TimerRow& row, bool versus) {
    return !versus || !row.versus_none;
}

// The check runs while the base's arguments are evaluated, so it throws before any Control exists.
ArenaControl::ArenaControl(Form& screen, bool versus, std::string name, const ArenaRow& row)
    : Control(screen, on_screen_or_throw(on_screen(row, versus), screen, std::move(name)),
              row.look) {
    take_column(*this, row, versus, 0, box_of(screen, row));
}

ArenaTimer::ArenaTimer(Form& screen, bool versus, std::string name, const TimerRow& row,
                       std::function<void()> handler)
    : Timer(screen, on_screen_or_throw(on_screen(row, versus), screen, std::move(name)),
            row.interval, row.enabled) {
    on_timer = std::move(handler);
}

std::optional<ArenaControl> arena_control_if(Form& screen, bool versus, std::string name,
                                             const ArenaRow& row) {
    if (!on_screen(row, versus)) return std::nullopt;
    // Built in place inside the optional, so the control is never moved or copied.
    return std::optional<ArenaControl>(std::in_place, screen, versus, std::move(name), row);
}

std::optional<ArenaTimer> arena_timer_if(Form& screen, bool versus, std::string name,
                                         const TimerRow& row, std::function<void()> handler) {
    if (!on_screen(row, versus)) return std::nullopt;
    return std::optional<ArenaTimer>(std::in_place, screen, versus, std::move(name), row,
                                     std::move(handler));
}

ControlArray arena_control_array(Form& screen, bool versus, std::string name,
                                 std::span<const ArenaRow> rows) {
    // Counted first only to reserve the space.
    size_t count = 0;
    for (const ArenaRow& row : rows)
        if (on_screen(row, versus)) count += static_cast<size_t>(row.count);
    std::vector<std::unique_ptr<Control>> elements;
    elements.reserve(count);
    for (const ArenaRow& row : rows) {
        if (!on_screen(row, versus)) continue;
        Control* box = box_of(screen, row);
        for (int k = 0; k < row.count; ++k) {
            // `name` is copied for each element and moved only after the loop.
            elements.push_back(std::make_unique<Control>(screen, name, row.look));
            take_column(*elements.back(), row, versus, k, box);
        }
    }
    return ControlArray(std::move(name), std::move(elements));
}

}  // namespace zor
