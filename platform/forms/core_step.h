// The one loop every host drives: input routed to the forms or the waiting message box, the
// timers due run in due order, and what the host must do next (draw, sleep until when, end).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/forms/appearance_hash.h"
#include "platform/forms/message_box_input.h"
#include "platform/forms/paced_time.h"
#include "platform/forms/step_event.h"
#include "platform/forms/step_observer.h"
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
    // When the next timer falls due, on the host's clock: the step wants to be called again
    // then. None: only input wakes it.
    std::optional<int64_t> wake_us;
    bool ended = false;
    bool fullscreen_changed = false;  // the host switches; fullscreen() is the new state
    Form* form = nullptr;             // the screen to present
};

// How the host's time becomes the program's.
enum class Pacing {
    // The host's clock is the program's (the driver's and the tests' clock moved by hand):
    // nothing is ever late, and every timer runs at its own due time.
    Virtual,
    // The host's clock is real time (the desktop, the page): the program's clock follows it
    // less the spans in which the program stood still, a box waiting or a stall.
    RealTime,
};

struct StepSettings {
    Pacing pacing = Pacing::RealTime;
    // A host that draws has the look of the active form tracked to learn when a frame is due;
    // one that never draws saves that work.
    bool draws = true;
    bool fullscreen = false;
    // The scale the player chose (0: the largest that fits), and what applies a new choice
    // (none: the choice is only kept).
    int scale = 0;
    std::function<void(int scale)> scale_chosen;
    // Keys from a keyboard reach the arena as the player mapped them (the desktop, the page);
    // the driver's keys are what the screens get already.
    bool keys_as_chosen = false;
    // The scale of a window for a client area of w x h pixels (the desktop fits it to the
    // screen); none: 1.
    std::function<int(int w, int h)> windowed_scale;
    // Where a box's buttons stand over a client area of w x h pixels; none: no button to click.
    std::function<MessageBoxButtonPlaces(const MessageBoxRequest&, int w, int h)> box_buttons;
    // Told every input that reaches the program (none: nobody listens).
    StepObserver* observer = nullptr;

    // For a host with no window: the driver, the tests, the benchmarks of the logic.
    static StepSettings without_frames() {
        StepSettings s;
        s.pacing = Pacing::Virtual;
        s.draws = false;
        return s;
    }
};

class CoreStep {
public:
    // The host's clock moves the program's: with RealTime pacing the step moves `host`'s clock
    // (which must be one moved by hand) itself.
    CoreStep(Host& host, StepSettings settings = {});

    // Opens the first screen.
    void start(const std::string& first_form);
    // The one loop's step: each event in its order, the timers due before it came running
    // first; then every timer due by now_us; then what the host must do next.
    StepResult step(std::span<const StepEvent> events, int64_t now_us);
    StepResult step(const StepEvent& event, int64_t now_us) { return step({&event, 1}, now_us); }
    StepResult step(int64_t now_us) { return step(std::span<const StepEvent>{}, now_us); }
    // For a host on virtual time (the driver's `ticks`): runs the timers one by one until the
    // active screen's frame timer has run n times, that screen has gone, or nothing falls due
    // within idle_us of the last run, where the clock then stands. False when the screen has
    // no frame timer.
    bool run_frame_ticks(long long n, int64_t idle_us);
    // A click on a control, as a script gives it.
    void click(Control& control);
    // The answer the next message box gets the moment it opens.
    void queue_answer(MessageBoxAnswer answer);
    // What the host must do now, without routing anything.
    StepResult result();
    // The next frame is drawn whole (a benchmark that counts frames asks for every one).
    void redraw_whole() { whole_ = true; }
    // The window's scale is asked anew (the desktop learned its decorations) at the next result.
    void refit() { client_w_ = client_h_ = -1; }

    bool ended() const;
    // The screen shown now, as the next result will name it.
    Form* active_form() const;
    // The largest client area of the program's screens but the help, in pixels at scale 1.
    Size largest_screen() const;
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
    // The active screen's look as the last frame asked for was taken (by a host that draws).
    const FormLook& look() const { return look_; }
    // A box the program opened that waits for an answer nobody queued.
    const MessageBoxRequest* unanswered_box() const;

private:
    void handle(const StepEvent& e);
    // Brings the program's time to the host's time t_us, running the timers due on the way.
    void advance_to(int64_t t_us);
    bool run_next_timer(int64_t t_us);
    void run_timers_up_to(int64_t t_us);
    // as_chosen: a key of the keyboard, which the arena gets as the player mapped it.
    void key_down(const StepEvent& e, bool as_chosen = true);
    void pad(const StepEvent& e);
    void mouse(const StepEvent& e);
    bool window_key(const StepEvent& e);
    void sync_message_box();
    void answer_box(MessageBoxAnswer answer);
    void settle_queued_answers();
    void follow_active_form();
    void follow_port_settings();
    Frame frame();

    Host& host_;
    StepSettings settings_;
    PacedTime paced_;
    std::deque<MessageBoxAnswer> answers_;
    std::optional<MessageBoxInput> box_;
    bool fullscreen_;
    bool fullscreen_changed_ = false;
    int scale_;
    int out_w_ = 0, out_h_ = 0;
    const Form* shown_form_ = nullptr;
    uint64_t shown_serial_ = 0;
    int client_w_ = -1, client_h_ = -1;
    int windowed_scale_ = 1;
    bool whole_ = true;
    FormLook look_;
    uint64_t drawn_look_ = 0;
};

}  // namespace zor
