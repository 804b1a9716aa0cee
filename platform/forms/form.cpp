/*
 * Keeps a screen's drawn lines, finds its controls and timers by name, and moves the keyboard
 * focus. The lists hold plain pointers in the order of registration, which is also the order the
 * focus follows.
 */
#include "platform/forms/form.h"

#include "platform/forms/host.h"
#include "platform/forms/timer.h"

namespace zor {

namespace {
// Starts at 1, so no form matches the 0 that CoreStep holds before it has shown one.
uint64_t next_serial = 1;
}

Form::Form(Host& host, std::string name)
    : host_(host), name_(std::move(name)), serial_(next_serial++) {}

Form::~Form() = default;

void Form::Line(float x1, float y1, float x2, float y2, Color color) {
    lines_.push_back({x1, y1, x2, y2, color});
}

void Form::Cls() {
    lines_.clear();
}

Control* Form::find_control(const std::string& full_name) const {
    for (Control* c : controls_)
        if (c->full_name() == full_name) return c;
    return nullptr;
}

Timer* Form::find_timer(const std::string& name) const {
    for (Timer* t : timers_)
        if (t->name() == name) return t;
    return nullptr;
}

namespace {
bool can_focus(const Control* c) {
    return c->usable() && c->takes_focus();
}
}  // namespace

// Null clears the focus; a control that cannot take it leaves the focus where it was.
void Form::set_focus(Control* c) {
    if (c == nullptr || can_focus(c)) focused_ = c;
}

void Form::move_focus(bool backwards) {
    std::vector<Control*> order;
    for (Control* c : controls_)
        if (can_focus(c)) order.push_back(c);
    if (order.empty()) return;
    size_t at = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == focused_) at = i;
    // Still at the end means no focusable control holds the focus, so it enters at the first or
    // last. Otherwise it wraps: of three, going back from 0 gives (0 + 2) % 3 = 2.
    if (at == order.size())
        focused_ = backwards ? order.back() : order.front();
    else
        focused_ = order[(at + (backwards ? order.size() - 1 : 1)) % order.size()];
}

}  // namespace zor
