// The one loop every host drives: input routed to the forms or the waiting message box, the
// timers due run in due order, and what the host must do next (draw, sleep until when, end).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/forms/message_box_input.h"
#include "platform/forms/step_event.h"
#include "platform/forms/window_layout.h"

namespace zor {

struct Control;
class Form;
class Host;

enum class Frame {
    None,     // nothing visible changed
    Changes,  // only controls changed: their old and new places may be drawn alone
    Whole,    // everything: another screen, a message box, exposure, a new size
};

struct StepResult {
    Frame frame = Frame::None;
    std::optional<int64_t> deadline_us;  // the next timer's due time; none: only input wakes it
    bool ended = false;
    bool fullscreen_changed = false;  // the host switches; fullscreen() is the new state
};

struct StepSettings {
    // A host that draws has the look of the active form tracked to learn when a frame is due;
    // one that never draws saves that work.
    bool draws = true;
    bool fullscreen = false;
    // The scale of a window for a client area of w x h pixels (the desktop fits it to the
    // screen); none: 1.
    std::function<int(int w, int h)> windowed_scale;
    // Where a box's buttons stand over a client area of w x h pixels; none: no button to click.
    std::function<MessageBoxButtonPlaces(const MessageBoxRequest&, int w, int h)> box_buttons;

    // For a host with no window: the driver, the tests, the benchmarks of the logic.
    static StepSettings without_frames() {
        StepSettings s;
        s.draws = false;
        return s;
    }
};

class CoreStep {
public:
    CoreStep(Host& host, StepSettings settings = {});

    // Opens the first screen.
    void start(const std::string& first_form);
    // Routes the events that came in, runs every timer due by now_us, and says what is next.
    StepResult step(std::span<const StepEvent> events, int64_t now_us);

    // The parts of a step, for hosts that take them one at a time (the headless driver).
    void handle(const StepEvent& event);
    // A click on a control by name, as a script gives it.
    void click(Control& control);
    // The answer the next message box gets the moment it opens.
    void queue_answer(MessageBoxAnswer answer);
    // Runs the earliest timer due by t_us, a clock moved by hand going to its due time first;
    // false when none is due (or a box waits, or the program ended).
    bool run_next_timer(int64_t t_us);
    // Runs every timer due by t_us, each at its own due time, and leaves the clock at t_us
    // unless the program ended.
    void run_timers_up_to(int64_t t_us);
    // What the host must do now, without routing anything.
    StepResult result();
    // The next frame is drawn whole (a benchmark that counts frames asks for every one).
    void redraw_whole() { whole_ = true; }

    bool ended() const;
    bool fullscreen() const { return fullscreen_; }
    // The active screen's client area in pixels, and the window's scale for it, as of the last
    // result.
    int client_width() const { return client_w_; }
    int client_height() const { return client_h_; }
    int windowed_scale() const { return windowed_scale_; }
    // Where the client area lands in the window's output as it is now.
    Placement placement() const;
    Placement placement_in(int out_w, int out_h) const;
    // The box waiting for its answer as the input stands on it.
    const MessageBoxInput* message_box() const { return box_ ? &*box_ : nullptr; }
    const MessageBoxRequest* message_box_request() const;

private:
    void key_down(const StepEvent& e);
    void mouse(const StepEvent& e);
    bool window_key(const StepEvent& e);
    void sync_message_box();
    void answer_box(MessageBoxAnswer answer);
    void settle_queued_answers();
    void follow_active_form();
    Frame frame();

    Host& host_;
    StepSettings settings_;
    std::deque<MessageBoxAnswer> answers_;
    std::optional<MessageBoxInput> box_;
    bool fullscreen_;
    bool fullscreen_changed_ = false;
    int out_w_ = 0, out_h_ = 0;
    const Form* shown_form_ = nullptr;
    uint64_t shown_serial_ = 0;
    int client_w_ = -1, client_h_ = -1;
    int windowed_scale_ = 1;
    bool whole_ = true;
    uint64_t drawn_look_ = 0;
};

}  // namespace zor
