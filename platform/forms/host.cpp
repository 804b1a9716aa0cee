/*
 * Keeps the loaded screens and runs their events one at a time through dispatch(), which frees
 * unloaded forms, flushes the store and decides whether the program has ended once the outermost
 * handler returns. Input goes to the active screen, the visible one shown last. While a message
 * box waits, input and timers are held back until answer_message_box() runs the rest of the
 * handler. Screens are made by factories, so a form must be registered before anything loads it by
 * name. The help and settings screens can pause the timers of the screen they cover until both are
 * gone.
 */
#include "platform/forms/host.h"

#include <algorithm>
#include <stdexcept>

#include "platform/formats/port_messages.h"
#include "platform/forms/keys.h"
#include "platform/forms/media_device.h"
#include "platform/forms/timer.h"
#include "platform/os/settings_store.h"

namespace zor {

Host::Host(Services services) : services_(std::move(services)) {}

Host::~Host() {
    // Forms hold references to the host; free them while it still exists.
    forms_.clear();
    unloaded_.clear();
}

void Host::register_form(const std::string& name, Factory factory, Size client) {
    factories_[name] = std::move(factory);
    // A size that is not positive on both sides is not recorded, so such a screen has no say in
    // largest_screen().
    if (client.w > 0 && client.h > 0) clients_[name] = client;
}

Size Host::largest_screen() const {
    Size s;
    for (const auto& [name, client] : clients_) {
        // Overlays are recognised by the names set so far, so the help and settings names must be
        // set before this is asked. Width and height are taken separately: 300x200 and 200x400
        // give 300x400, a size neither screen has.
        if (overlay(name)) continue;
        s.w = std::max(s.w, client.w);
        s.h = std::max(s.h, client.h);
    }
    return s;
}

std::vector<std::string> Host::registered_forms() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

template <class F>
void Host::dispatch(F&& handler) {
    if (ended_) return;
    if (depth_ > 0) {  // a handler that starts another: the outermost dispatch settles up
        handler();
        // Unloaded forms stay alive here, because the outer handler may still belong to one of
        // them.
        return;
    }
    ++depth_;
    handler();
    --depth_;
    // The outermost handler has returned, so no member function of an unloaded form is still
    // running on the stack.
    unloaded_.clear();
    if (services_.store) services_.store->flush();
    // started_ is still false while start() shows the first form, so start() makes this check
    // itself afterwards.
    if (started_ && forms_.empty()) ended_ = true;
}

Host::Entry* Host::entry_of(const Form& form) {
    for (Entry& e : forms_)
        if (e.form.get() == &form) return &e;
    return nullptr;
}

Form* Host::find_loaded(const std::string& name) const {
    for (const Entry& e : forms_)
        if (e.form->name() == name) return e.form.get();
    return nullptr;
}

bool Host::is_loaded(uint64_t serial) const {
    for (const Entry& e : forms_)
        if (e.form->serial() == serial) return true;
    return false;
}

Form& Host::load(const std::string& name) {
    if (Form* f = find_loaded(name)) return *f;
    const auto it = factories_.find(name);
    if (it == factories_.end()) throw std::logic_error("no form named " + name);
    // The entry goes in before Form_Load runs, so a handler that asks for the same name meanwhile
    // gets this form and not a second one.
    forms_.push_back({it->second(*this), false, 0});
    // Refers to the form, not its entry: Form_Load may load more screens and make forms_
    // reallocate, which moves the entries but not the forms they own.
    Form& form = *forms_.back().form;
    form.Form_Load();
    return form;
}

Form& Host::show(const std::string& name) {
    Form& form = load(name);
    if (Entry* e = entry_of(form)) {  // Form_Load may have unloaded it again
        e->visible = true;
        // A fresh number on each show brings a screen back to the top: A shown as 1, B as 2, then
        // A again as 3 makes A active.
        e->shown = ++show_counter_;
        // Enter and Space work at once on a screen just opened.
        if (!form.focused()) form.move_focus(false);
    }
    return form;
}

void Host::unload(Form& form) {
    // If the paused screen itself goes, its timers go with it and there is nothing left to resume.
    if (paused_ == &form) paused_ = nullptr;
    // The match resumes once the last of the port's screens over it goes.
    if (paused_ && overlay(form.name())) {
        int overlays = 0;
        for (const Entry& e : forms_) overlays += overlay(e.form->name()) ? 1 : 0;
        // The form being unloaded is still in forms_ and counts itself, so 1 means it is the last
        // overlay. With help and settings both open the count is 2 and the pause goes on.
        if (overlays == 1) resume_after_help();
    }
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->form.get() != &form) continue;
        // Drops a held mouse button's target, which would otherwise point into a form about to be
        // freed.
        if (mouse_form_ == &form) {
            mouse_form_ = nullptr;
            mouse_target_ = nullptr;
        }
        // Ownership moves to unloaded_ instead of ending here, since the caller is often a handler
        // of this very form.
        unloaded_.push_back(std::move(it->form));
        forms_.erase(it);
        return;
    }
}

void Host::end_program() {
    ended_ = true;
}

void Host::MsgBox(const std::string& text, MessageBoxButtons buttons, MessageBoxIcon icon,
                  std::function<void(MessageBoxAnswer)> then, const std::string& title) {
    if (ended_) return;  // asked after the end: nobody will see it
    // Only one box can wait, as there is one slot for the request and one for its continuation.
    if (box_) throw std::logic_error("a message box is already waiting: " + box_->text);
    messages_.push_back(text);
    MessageBoxRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.title = title;
    if (Form* f = active_form(); f && r.title.empty()) r.title = f->Caption;
    box_ = std::move(r);
    box_then_ = std::move(then);
}

const MessageBoxRequest* Host::pending_message_box() const {
    return box_ ? &*box_ : nullptr;
}

void Host::answer_message_box(MessageBoxAnswer answer) {
    if (!box_) return;
    // The continuation is taken out and the slot emptied before it runs, so that it can ask with a
    // box of its own without meeting the check in MsgBox().
    auto then = std::move(box_then_);
    box_.reset();
    box_then_ = nullptr;
    dispatch([&] {
        if (then) then(answer);
    });
}

std::vector<std::string> Host::take_messages() {
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

// A form that was loaded but not shown cannot be active. Show numbers are never shared, so there
// are no ties.
Form* Host::active_form() const {
    const Entry* best = nullptr;
    for (const Entry& e : forms_)
        if (e.visible && (!best || e.shown > best->shown)) best = &e;
    return best ? best->form.get() : nullptr;
}

std::vector<Form*> Host::loaded_forms() const {
    std::vector<Form*> out;
    for (const Entry& e : forms_) out.push_back(e.form.get());
    return out;
}

void Host::start(const std::string& first_form) {
    // Settings are recalled before the first form is created, so its Form_Load already finds the
    // player's language and volumes.
    if (services_.store) recall_port_settings(*services_.store, port_);
    set_chosen_message_language(port_.language);
    apply_volumes();
    dispatch([&] { show(first_form); });
    started_ = true;
    if (forms_.empty()) ended_ = true;
}

void Host::press(Control& c) {
    if (c.kind == ControlKind::OptionButton) {
        // Only option buttons with the same parent and the same group exclude each other. Values
        // change before Click runs, so the handler sees the new choice; pressing the chosen one
        // again leaves it at 1.
        for (Control* other : c.owner.controls())
            if (other != &c && other->kind == ControlKind::OptionButton &&
                other->parent == c.parent && other->group == c.group)
                other->Value = 0;
        c.Value = 1;
    } else if (c.kind == ControlKind::CheckBox) {
        c.Value = c.Value ? 0 : 1;
    }
    if (c.Click) c.Click();
}

namespace {
// Positions are relative to the parent, so the offsets of all ancestors are added up. With a
// parent at Left 1000, a child at Left 200 and Width 300 takes x from 1200 up to, but not
// including, 1500. The point must also lie in each ancestor, so a part sticking out of its
// container cannot be hit.
bool contains(const Control& c, float x, float y) {
    float ox = 0, oy = 0;
    for (const Control* p = c.parent; p; p = p->parent) {
        ox += p->Left;
        oy += p->Top;
    }
    const bool inside = x >= ox + c.Left && x < ox + c.Left + c.Width && y >= oy + c.Top &&
                        y < oy + c.Top + c.Height;
    return inside && (!c.parent || contains(*c.parent, x, y));
}

bool clickable(const Control& c) {
    return c.kind == ControlKind::Button || c.kind == ControlKind::OptionButton ||
           c.kind == ControlKind::CheckBox || c.Click != nullptr;
}
}  // namespace

void Host::click(Control& control) {
    if (box_) return;
    dispatch([&] {
        if (control.usable()) press(control);
    });
}

void Host::key_down(int key_code, int shift) {
    if (box_) return;
    dispatch([&] {
        Form* form = active_form();
        if (!form) return;
        if (form->KeyPreview) form->Form_KeyDown(key_code, shift);
        // The form's own handler may have opened a box or ended the program; the key then does
        // nothing more.
        if (box_ || ended_) return;
        if (active_form() == form) {
            // The help opens over the game's screens; the settings over those and the help.
            if (key_code == kKeyF1 && !help_form_.empty() && !overlay(form->name())) {
                open_over(help_form_, *form);
                return;
            }
            if (key_code == kKeyF2 && !settings_form_.empty() && form->name() != settings_form_) {
                open_over(settings_form_, *form);
                return;
            }
        }
        // The handler may also have brought up another screen, which must not receive a key meant
        // for the one before.
        if (active_form() != form) return;
        // Space presses whichever usable control has the focus, while Return presses only a plain
        // button.
        Control* focus = form->focused();
        if (key_code == kKeyTab) {
            form->move_focus((shift & kShiftMask) != 0);
        } else if (focus && focus->usable() &&
                   (key_code == kKeySpace ||
                    (key_code == kKeyReturn && focus->kind == ControlKind::Button))) {
            press(*focus);
        }
    });
}

bool Host::pad_button(int button) {
    bool taken = false;
    if (box_) return false;
    dispatch([&] {
        if (Form* form = active_form()) taken = form->Form_PadButton(button);
    });
    return taken;
}

void Host::mouse_down(float x, float y) {
    if (box_) return;
    dispatch([&] {
        Form* form = active_form();
        mouse_form_ = form;
        mouse_target_ = nullptr;
        if (!form) return;
        const auto& cs = form->controls();
        // Walks from the last control to the first, so of overlapping controls the later one wins.
        // Controls that cannot be clicked are passed over and let the press reach what lies behind
        // them.
        for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
            Control& c = **it;
            if (!c.usable() || !contains(c, x, y)) continue;
            if (!clickable(c)) continue;
            mouse_target_ = &c;
            if (c.takes_focus()) form->set_focus(&c);
            c.pressed = c.kind == ControlKind::Button;
            return;
        }
    });
}

void Host::mouse_up(float x, float y) {
    if (box_) return;
    dispatch([&] {
        Control* target = mouse_target_;
        Form* form = mouse_form_;
        // Cleared before pressing, because the Click handler may unload the form.
        mouse_target_ = nullptr;
        mouse_form_ = nullptr;
        // A release counts only on the screen where the button went down.
        if (!target || form != active_form()) return;
        target->pressed = false;
        if (target->usable() && contains(*target, x, y)) press(*target);
    });
}

Control* Host::cancel_control() const {
    Form* form = active_form();
    return form ? form->cancel_control() : nullptr;
}

// Makes the same tests as mouse_up(), so the two must change together.
bool Host::mouse_would_press(float x, float y) const {
    return !box_ && !ended_ && mouse_target_ && mouse_form_ == active_form() &&
           mouse_target_->usable() && contains(*mouse_target_, x, y);
}

void Host::close_request() {
    ended_ = true;
}

bool Host::overlay(const std::string& name) const {
    return !name.empty() && (name == help_form_ || name == settings_form_);
}

void Host::open_over(const std::string& name, Form& below) {
    show(name);
    // With a pause already running, its start time stays: opening the settings over the help must
    // not shorten the time counted.
    if (paused_ || !below.waits_under_help()) return;
    paused_ = &below;
    paused_since_us_ = clock().now_us();
}

void Host::open_settings() {
    Form* below = active_form();
    if (settings_form_.empty() || !below || below->name() == settings_form_) return;
    dispatch([&] { open_over(settings_form_, *below); });
}

void Host::apply_volumes() {
    if (services_.media) services_.media->set_volumes(port_.tune_volume, port_.effects_volume);
}

void Host::port_settings_changed() {
    apply_volumes();
    set_chosen_message_language(port_.language);
    if (services_.store) keep_port_settings(*services_.store, port_);
    for (const Entry& e : forms_) e.form->port_settings_changed();
}

// Every countdown of the paused screen moves by the pause: no run is lost, none comes in a burst.
void Host::resume_after_help() {
    // A screen covered at 2 s and uncovered at 9 s has its timers postponed by 7 s, so a run due 1
    // s after the cover opened comes 1 s after it closes.
    const int64_t paused_for = clock().now_us() - paused_since_us_;
    for (Timer* t : paused_->timers()) t->postpone(paused_for);
    paused_ = nullptr;
}

// The paused screen's timers are left out. On equal due times the strict comparison keeps the one
// found first, by load order of the forms.
Timer* Host::next_timer() const {
    Timer* best = nullptr;
    for (const Entry& e : forms_)
        if (e.form.get() != paused_)
            for (Timer* t : e.form->timers())
                if (t->armed() && (!best || t->due_us() < best->due_us())) best = t;
    return best;
}

std::optional<int64_t> Host::next_due_us() const {
    if (ended_ || box_) return std::nullopt;
    if (Timer* t = next_timer()) return t->due_us();
    return std::nullopt;
}

bool Host::run_next_timer(int64_t t_us) {
    if (ended_ || box_) return false;
    Timer* t = next_timer();
    if (!t || t->due_us() > t_us) return false;
    // With a due time of 90 and t_us of 100, a clock moved by hand stands at 90 and the run counts
    // from 90; a real clock already at 105 gives 100.
    clock().reach(t->due_us());
    // A real clock stands past the due time already: the run counts from the time asked for.
    t->fired(std::min(clock().now_us(), t_us));
    // The handler may unload its own form, and dispatch() then frees it with its timers, so t must
    // not be touched after this call.
    dispatch([&] {
        if (t->on_timer) t->on_timer();
    });
    return true;
}

}  // namespace zor
