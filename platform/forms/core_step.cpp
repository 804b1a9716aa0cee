#include "platform/forms/core_step.h"

#include <algorithm>

#include "platform/forms/appearance_hash.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/pad.h"
#include "platform/forms/port_settings.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"

namespace zor {
namespace {
int client_px(float twips) {
    return static_cast<int>(px_ceil(twips, 1));
}
}  // namespace

CoreStep::CoreStep(Host& host, StepSettings settings)
    : host_(host),
      settings_(std::move(settings)),
      fullscreen_(settings_.fullscreen),
      scale_(settings_.scale) {
    host_.port_settings().fullscreen = fullscreen_;
    host_.port_settings().scale = scale_;
}

void CoreStep::start(const std::string& first_form) {
    host_.start(first_form);
    // Answers queued before the start also serve a box that opens while the first form loads.
    settle_queued_answers();
}

bool CoreStep::ended() const {
    return host_.ended();
}

Form* CoreStep::active_form() const {
    return host_.active_form();
}

Size CoreStep::largest_screen() const {
    return host_.largest_screen();
}

StepResult CoreStep::step(std::span<const StepEvent> events, int64_t now_us) {
    for (const StepEvent& e : events) {
        if (host_.ended()) break;
        // What fell due before the event came runs before it; timers left due when it ran
        // (a box it answered) run before the next.
        advance_to(e.at_us >= 0 ? std::min(e.at_us, now_us) : now_us);
        handle(e);
    }
    advance_to(now_us);
    return result();
}

void CoreStep::advance_to(int64_t t_us) {
    if (settings_.pacing == Pacing::Virtual) {
        run_timers_up_to(t_us);
        return;
    }
    const int64_t t = paced_.target(t_us, host_.clock().now_us(),
                                    host_.pending_message_box() != nullptr, host_.next_due_us());
    while (run_next_timer(t)) {
    }
    // A box a timer opened holds the time where it opened.
    if (!host_.ended() && !host_.pending_message_box()) host_.clock().reach(t);
}

bool CoreStep::run_frame_ticks(long long n, int64_t idle_us) {
    Form* form = host_.active_form();
    const Timer* timer = form ? form->frame_timer() : nullptr;
    if (!timer) return false;
    const uint64_t serial = form->serial();
    long long seen = 0;
    uint64_t runs = timer->runs();
    int64_t limit = host_.clock().now_us() + idle_us;
    while (seen < n && !host_.ended()) {
        if (!run_next_timer(limit)) {
            if (!host_.ended() && !host_.pending_message_box()) host_.clock().reach(limit);
            break;
        }
        if (!host_.is_loaded(serial)) break;
        if (timer->runs() != runs) {
            seen += static_cast<long long>(timer->runs() - runs);
            runs = timer->runs();
            limit = host_.clock().now_us() + idle_us;
        }
    }
    return true;
}

StepResult CoreStep::result() {
    follow_port_settings();
    follow_active_form();
    StepResult r;
    r.frame = frame();
    if (const auto due = host_.next_due_us())
        r.wake_us = settings_.pacing == Pacing::RealTime ? paced_.real_at(*due) : *due;
    r.ended = host_.ended();
    r.fullscreen_changed = fullscreen_changed_;
    r.form = host_.active_form();
    fullscreen_changed_ = false;
    return r;
}

const MessageBoxRequest* CoreStep::unanswered_box() const {
    return host_.ended() ? nullptr : host_.pending_message_box();
}

void CoreStep::handle(const StepEvent& e) {
    StepObserver* o = settings_.observer;
    switch (e.kind) {
        case StepEvent::Kind::KeyDown:
            key_down(e);
            if (o) o->after_input();
            break;
        case StepEvent::Kind::MouseDown:
        case StepEvent::Kind::MouseUp:
            mouse(e);
            if (o) o->after_input();
            break;
        case StepEvent::Kind::Pad:
            pad(e);
            if (o) o->after_input();
            break;
        case StepEvent::Kind::Close:
            if (o && !host_.ended()) o->closed();
            host_.close_request();
            if (o) o->after_input();
            break;
        case StepEvent::Kind::Resized:
            out_w_ = e.x;
            out_h_ = e.y;
            whole_ = true;
            break;
        case StepEvent::Kind::Exposed:
            whole_ = true;
            break;
        case StepEvent::Kind::Moved:
            // A move by hand is the form's new place, as the logic reads it.
            if (Form* form = host_.active_form(); form && !fullscreen_) {
                form->Left = twips_from_px(e.x);
                form->Top = twips_from_px(e.y);
            }
            break;
    }
}

// The window's own keys, which no screen and no box sees.
bool CoreStep::window_key(const StepEvent& e) {
    const bool alt_enter = e.key == kKeyReturn && (e.shift & kAltMask);
    if (e.key != kKeyF11 && !alt_enter) return false;
    if (!e.repeat) {
        fullscreen_ = !fullscreen_;
        host_.port_settings().fullscreen = fullscreen_;
        host_.port_settings_changed();
        fullscreen_changed_ = true;
        whole_ = true;
    }
    return true;
}

void CoreStep::key_down(const StepEvent& e, bool as_chosen) {
    if (window_key(e)) return;
    sync_message_box();  // a box opened by an event earlier in this batch
    if (box_) {
        bool changed = false;
        const auto answer = box_->key_down(e.key, changed);
        whole_ = whole_ || changed;
        if (answer) answer_box(*answer);
        return;
    }
    // The arena gets the game's own key for the action the player's key stands for; the
    // recorder writes what the screen got, so a run replays with the defaults.
    int key = e.key;
    if (const Form* form = host_.active_form();
        as_chosen && settings_.keys_as_chosen && form && form->takes_arena_keys())
        key = arena_key(host_.port_settings().keys, key);
    if (!key) return;
    if (settings_.observer && !host_.ended()) settings_.observer->key(key, e.shift);
    host_.key_down(key, e.shift);
    settle_queued_answers();
}

// The pad speaks in the keys of where it is: a box's, a menu's focus, or the arena's arrows.
void CoreStep::pad(const StepEvent& e) {
    const auto b = static_cast<PadButton>(e.key);
    sync_message_box();
    if (!box_ && host_.pad_button(e.key)) return;
    const Form* form = host_.active_form();
    const bool menu = form && form->focused();
    // In the arena a button the player gave an action is that action's key.
    if (!box_ && !menu && form && settings_.keys_as_chosen && form->takes_arena_keys()) {
        if (const int own = arena_pad_key(host_.port_settings().pad, e.key); own >= 0) {
            if (own) key_down(StepEvent::key_down(own, 0, e.repeat), false);
            return;
        }
    }
    int key = 0, shift = 0;
    switch (b) {
        case PadButton::Left:
        case PadButton::Up:
            key = box_ ? kKeyLeft : menu ? kKeyTab : b == PadButton::Left ? kKeyLeft : kKeyUp;
            shift = !box_ && menu ? kShiftMask : 0;
            break;
        case PadButton::Right:
        case PadButton::Down:
            key = box_ ? kKeyRight : menu ? kKeyTab : b == PadButton::Right ? kKeyRight : kKeyDown;
            break;
        case PadButton::A:
            key = box_ ? kKeyReturn : menu ? kKeySpace : 0;
            break;
        case PadButton::B:
            if (box_) {
                key = kKeyEscape;
            } else if (Control* back = host_.cancel_control(); back && !host_.ended()) {
                if (settings_.observer && back->usable()) settings_.observer->clicked(*back);
                host_.click(*back);
                settle_queued_answers();
            }
            break;
    }
    // Its directions are the arena's actions themselves.
    if (key) key_down(StepEvent::key_down(key, shift, e.repeat), false);
}

void CoreStep::mouse(const StepEvent& e) {
    const bool down = e.kind == StepEvent::Kind::MouseDown;
    sync_message_box();
    const Placement p = placement();
    if (box_) {
        // A box is hit-tested in client pixels, a form in twips, hence the two conversions.
        const PixelPoint q = client_pixel(p, e.x, e.y);
        bool changed = false;
        const auto answer =
            down ? box_->mouse_down(q.x, q.y, changed) : box_->mouse_up(q.x, q.y, changed);
        whole_ = whole_ || changed;
        if (answer) answer_box(*answer);
        return;
    }
    const TwipsPoint t = client_twips(p, e.x, e.y);
    StepObserver* o = host_.ended() ? nullptr : settings_.observer;
    if (down) {
        Form* form = host_.active_form();
        // Kept to tell whether the press moved the focus. The comparison below also needs the same
        // form to be active still, since the press may have changed screens.
        Control* before = form ? form->focused() : nullptr;
        host_.mouse_down(t.x, t.y);
        if (o && form && form == host_.active_form() && form->focused() != before)
            o->focus_moved_by_mouse(*form, before);
    } else {
        // Told before the press runs: its handler may unload the control.
        const Control* target = host_.mouse_target();
        if (o && target && host_.mouse_would_press(t.x, t.y)) o->clicked(*target);
        host_.mouse_up(t.x, t.y);
    }
    settle_queued_answers();
}

void CoreStep::click(Control& control) {
    // The observer is told only of a click on a usable control with no box waiting, but the host
    // gets the call either way.
    StepObserver* o = settings_.observer;
    if (o && !host_.ended() && control.usable() && !host_.pending_message_box())
        o->clicked(control);
    host_.click(control);
    settle_queued_answers();
    if (o) o->after_input();
}

void CoreStep::queue_answer(MessageBoxAnswer answer) {
    answers_.push_back(answer);
}

// A box waits for its answer: the next queued one answers it, as a player would at once.
void CoreStep::settle_queued_answers() {
    // An answer lets the logic run on and perhaps open another box, so this loops: two queued
    // answers can settle two boxes in a row. Answers left over wait for later boxes.
    while (!answers_.empty() && host_.pending_message_box()) {
        const MessageBoxAnswer a = answers_.front();
        answers_.pop_front();
        answer_box(a);
    }
}

void CoreStep::answer_box(MessageBoxAnswer answer) {
    if (settings_.observer && host_.pending_message_box() && !host_.ended())
        settings_.observer->answered(answer);
    // Dropped before the host runs on. Otherwise a second box opened by this answer would find
    // box_ still set and keep the first one's buttons.
    box_.reset();
    whole_ = true;
    host_.answer_message_box(answer);
}

// The host's waiting box gets its input state once; it lives until the box is answered.
void CoreStep::sync_message_box() {
    const MessageBoxRequest* request = host_.pending_message_box();
    if (!request) {
        box_.reset();
        return;
    }
    if (box_) return;
    MessageBoxButtonPlaces places;
    if (settings_.box_buttons) places = settings_.box_buttons(*request, client_w_, client_h_);
    box_.emplace(request->buttons, places);
    whole_ = true;
}

bool CoreStep::run_next_timer(int64_t t_us) {
    if (!host_.run_next_timer(t_us)) return false;
    // A box opened by the timer's handler is answered here if it can be, so that it does not hold
    // up the next timer.
    settle_queued_answers();
    return true;
}

void CoreStep::run_timers_up_to(int64_t t_us) {
    while (run_next_timer(t_us)) {
    }
    if (!host_.ended()) host_.clock().reach(t_us);
}

// The window takes the scale and fullscreen the settings screen chose.
void CoreStep::follow_port_settings() {
    const PortSettings& port = host_.port_settings();
    if (port.fullscreen != fullscreen_) {
        fullscreen_ = port.fullscreen;
        fullscreen_changed_ = true;
        whole_ = true;
    }
    if (port.scale != scale_) {
        scale_ = port.scale;
        if (settings_.scale_chosen) settings_.scale_chosen(scale_);
        refit();
    }
}

// The window follows the active screen: a new screen or a new client size is a whole frame.
void CoreStep::follow_active_form() {
    const Form* form = host_.active_form();
    if (!form) return;
    // The address alone is not enough: a new form may be allocated where the unloaded one stood.
    // The stored pointer is only compared, never followed.
    if (form != shown_form_ || form->serial() != shown_serial_) {
        shown_form_ = form;
        shown_serial_ = form->serial();
        whole_ = true;
    }
    // The stored size starts at -1 by -1, so the first form counts as a new size and gets its
    // scale.
    const int w = client_px(form->ScaleWidth), h = client_px(form->ScaleHeight);
    if (w != client_w_ || h != client_h_) {
        client_w_ = w;
        client_h_ = h;
        windowed_scale_ =
            settings_.windowed_scale ? std::max(1, settings_.windowed_scale(w, h)) : 1;
        whole_ = true;
    }
}

// A handler that changed nothing visible (most timer runs) costs no frame.
Frame CoreStep::frame() {
    if (!settings_.draws) return Frame::None;
    follow_active_form();
    sync_message_box();
    const Form* form = host_.active_form();
    if (form)
        take_look(*form, look_);
    else
        look_ = {};
    if (!whole_ && look_.whole == drawn_look_) return Frame::None;
    drawn_look_ = look_.whole;
    // With a box drawn over the form the frame is drawn whole.
    const bool whole = whole_ || box_ || !form;
    whole_ = false;
    return whole ? Frame::Whole : Frame::Changes;
}

Placement CoreStep::placement() const {
    return placement_in(out_w_, out_h_);
}

Placement CoreStep::placement_in(int out_w, int out_h) const {
    return window_placement(client_w_, client_h_, windowed_scale_, fullscreen_, out_w, out_h);
}

}  // namespace zor
