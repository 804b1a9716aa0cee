/*
 * Collects the player's inputs as lines stamped with the host's clock and renders them as a
 * script, with waits for the gaps between them. after_input() has to follow each input, since it
 * notes which line opened a message box or ended the program. script() renders everything from
 * time zero, while take_settled() and take_rest() hand out the same text in pieces, sharing a
 * position and a time reached.
 */
#include "platform/forms/input_recorder.h"

#include <algorithm>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/key_names.h"

namespace zor {

namespace {
// Milliseconds as the driver's `wait` reads them back to the same microsecond.
std::string ms_text(int64_t us) {
    std::string s = std::to_string(us / 1000);
    if (const int64_t frac = us % 1000; frac != 0) {
        std::string f = std::to_string(frac);
        // The fraction is padded to three digits before trailing zeros go: 1005 us becomes 1.005,
        // where unpadded it would read 1.5. 1500250 us becomes 1500.25.
        f.insert(0, 3 - f.size(), '0');
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}
}  // namespace

InputRecorder::InputRecorder(Host& host, std::string args) : host_(host), args_(std::move(args)) {}

void InputRecorder::add(std::string text) {
    lines_.push_back({host_.clock().now_us(), std::move(text)});
    added_ = true;
}

void InputRecorder::key(int key_code, int shift) {
    add("key " + script_key_name(key_code, shift));
}

// The driver's click presses without moving the focus, as the mouse does: the focus follows
// by Tab, which no screen reads.
void InputRecorder::focus_moved_by_mouse(Form& form, Control* from) {
    Control* to = form.focused();
    // Puts the focus back where it was and walks it by Tab to count the steps, then restores it.
    // The limit ends the walk if Tab never arrives at the target.
    form.set_focus(from);
    int tabs = 0;
    const int most = static_cast<int>(form.controls().size()) + 1;
    while (form.focused() != to && tabs < most) {
        form.move_focus(false);
        ++tabs;
    }
    form.set_focus(to);
    if (form.focused() != to) return;
    for (int i = 0; i < tabs; ++i) add("key Tab");
}

void InputRecorder::clicked(const Control& control) {
    add("click " + control.full_name());
}

void InputRecorder::answered(MessageBoxAnswer answer) {
    const std::string text = answer == MessageBoxAnswer::OK ? "answer OK" : "answer Cancel";
    if (opened_box_) {
        // Queued before the input that opened the box, as a script must.
        const size_t at = *opened_box_;
        // The answer takes the time of the line it goes before, so no wait comes between them.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                      Line{lines_[at].t_us, text});
        opened_box_ = at + 1;
        if (ending_ && *ending_ >= at) ++*ending_;
    } else {
        // A box a timer opened, the clock standing at its time: the answer is queued before
        // the wait that reaches it.
        const int64_t now = host_.clock().now_us();
        // A further answer at the same moment joins those before the existing wait, keeping their
        // order.
        if (!lines_.empty() && lines_.back().text.empty() && lines_.back().t_us == now)
            lines_.insert(lines_.end() - 1, Line{now, text, true});
        else {
            lines_.push_back({now, text, true});
            lines_.push_back({now, ""});
        }
    }
}

void InputRecorder::closed() {
    add("close");
}

void InputRecorder::after_input() {
    const bool box = host_.pending_message_box() != nullptr;
    // Only a box that was not there before, after an input that wrote a line, is tied to that
    // line; a timer's box leaves opened_box_ empty.
    if (box && !box_seen_ && added_) opened_box_ = lines_.size() - 1;
    added_ = false;
    if (!box) opened_box_.reset();
    box_seen_ = box;
    if (host_.ended() && !ending_ && !lines_.empty()) ending_ = lines_.size() - 1;
}

std::string InputRecorder::header() const {
    return "# args: " + args_ + "\n" + kRecordingMark + "\n";
}

void InputRecorder::render(size_t from, size_t to, int64_t& t, std::string& out) const {
    auto reach = [&](int64_t at) {
        if (at > t) out += "wait " + ms_text(at - t) + "\n";
        // Script time never goes back, even for a line stamped earlier than the time reached.
        t = std::max(t, at);
    };
    for (size_t i = from; i < to; ++i) {
        const Line& line = lines_[i];
        // The dump is written at the time of the ending input, just before it.
        if (ending_ && *ending_ == i) {
            reach(line.t_us);
            out += "dump\n";
        }
        // Writing an answer marked ahead without its wait puts it before the wait during which the
        // timer opens the box.
        if (!line.ahead) reach(line.t_us);
        if (!line.text.empty()) out += line.text + "\n";
    }
}

void InputRecorder::render_end(int64_t& t, std::string& out) const {
    if (!ending_) {
        const int64_t now = host_.clock().now_us();
        if (now > t) out += "wait " + ms_text(now - t) + "\n";
        t = std::max(t, now);
        out += "dump\n";
    }
    out += std::string(kRecordingEnd) + "\n";
}

std::string InputRecorder::script() const {
    std::string out = header();
    int64_t t = 0;
    render(0, lines_.size(), t, out);
    render_end(t, out);
    return out;
}

std::string InputRecorder::take_settled() {
    std::string out;
    if (!header_taken_) {
        out = header();
        header_taken_ = true;
    }
    size_t end = lines_.size();
    if (opened_box_) end = std::min(end, *opened_box_);
    // Stops before the ending line too, as answers may still be inserted there.
    if (ending_) end = std::min(end, *ending_);
    // A bare wait at the end may still get a timer's box's answer before it.
    if (end == lines_.size() && end > 0 && lines_.back().text.empty()) --end;
    if (end > taken_) {
        render(taken_, end, taken_t_, out);
        taken_ = end;
    }
    return out;
}

std::string InputRecorder::take_rest() {
    std::string out = take_settled();
    // No more input is expected now, so the lines held back are written as they stand. The script
    // is closed by this call, which therefore comes last.
    render(taken_, lines_.size(), taken_t_, out);
    taken_ = lines_.size();
    render_end(taken_t_, out);
    return out;
}

}  // namespace zor
