// Writes what a player did as a script of the headless driver: every key, click and answer at
// its time on the program's clock, so that the driver plays the same run again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/step_observer.h"

namespace zor {

class Host;

class InputRecorder final : public StepObserver {
public:
    // `args` is the driver's options that make its run this one (seed, start time).
    InputRecorder(Host& host, std::string args);

    void key(int key_code, int shift) override;
    void focus_moved_by_mouse(Form& form, Control* from) override;
    void clicked(const Control& control) override;
    void answered(MessageBoxAnswer answer) override;
    void closed() override;
    void after_input() override;

    // The whole script: a `dump` stands just before the input that ended the program (after
    // it the driver prints nothing more), or at the end.
    std::string script() const;

private:
    struct Line {
        int64_t t_us;
        std::string text;    // empty: only the time goes forward
        bool ahead = false;  // an answer queued before the wait in which its box opens
    };
    void add(std::string text);

    Host& host_;
    std::string args_;
    std::vector<Line> lines_;
    // The line whose input opened the box waiting now; its answers go before it.
    std::optional<size_t> opened_box_;
    bool box_seen_ = false;
    bool added_ = false;  // the input now running wrote a line
    std::optional<size_t> ending_;
};

}  // namespace zor
