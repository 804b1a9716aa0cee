// The arena's layout table, one row per control with a column for each screen: the versus
// column holds the look, the score trial's column only what differs. A control is declared
// once, as a member of ArenaScreen with its row; each screen builds it from its own column.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/layout.h"
#include "platform/forms/media_device.h"
#include "platform/forms/timer.h"

namespace zor {

// What the score trial changes; a column left empty is "same".
struct TrialColumn {
    bool none = false;  // the score trial has no such control
    std::optional<Place> place{};
    bool unscaled = false;  // the picture at its own size
    const char* caption = nullptr;
};

struct ArenaRow {
    const char* in = nullptr;  // the box it sits in ("waku(0)"), which its place is relative to
    LayoutRow look;            // the versus column, and all the look both screens share
    TrialColumn trial{};
    bool versus_none = false;  // the versus screen has no such control; look is the trial's
    // An array's row for `count` elements from look.index on, each `spacing` twips right of
    // the one before.
    int count = 1;
    float spacing = 0;
};

struct TimerRow {
    int interval;  // ms
    bool enabled;  // at load
    bool versus_none = false;
};

bool on_screen(const ArenaRow& row, bool versus);
bool on_screen(const TimerRow& row, bool versus);

struct ArenaControl : Control {
    // Throws std::logic_error where the screen has no such control.
    ArenaControl(Form& screen, bool versus, std::string name, const ArenaRow& row);
};

struct ArenaTimer : Timer {
    // Throws std::logic_error where the screen has no such timer.
    ArenaTimer(Form& screen, bool versus, std::string name, const TimerRow& row,
               std::function<void()> handler);
};

// Built only on a screen that has it.
std::optional<ArenaControl> arena_control_if(Form& screen, bool versus, std::string name,
                                             const ArenaRow& row);
std::optional<ArenaTimer> arena_timer_if(Form& screen, bool versus, std::string name,
                                         const TimerRow& row, std::function<void()> handler);
// One element for each row the screen has, in the order given, the rows' count expanded.
ControlArray arena_control_array(Form& screen, bool versus, std::string name,
                                 std::span<const ArenaRow> rows);

}  // namespace zor

// Members of ArenaScreen, declared with their rows; the member's name is the control's, and
// the members' order is the stacking order. The rows are built once for the run.
#define ZOR_ARENA_ROWS(...)                                  \
    []() -> std::span<const ::zor::ArenaRow> {               \
        static const ::zor::ArenaRow rows[] = {__VA_ARGS__}; \
        return rows;                                         \
    }()
#define ZOR_ARENA_CONTROL(member, ...)                                      \
    ::zor::ArenaControl member {                                            \
        *this, traits_.versus, #member, ZOR_ARENA_ROWS(__VA_ARGS__).front() \
    }
// A control that one screen has none of (the row says which).
#define ZOR_ARENA_CONTROL_IF(member, ...)                                \
    std::optional<::zor::ArenaControl> member = ::zor::arena_control_if( \
        *this, traits_.versus, #member, ZOR_ARENA_ROWS(__VA_ARGS__).front())
#define ZOR_ARENA_CONTROL_ARRAY(member, ...) \
    ::zor::ControlArray member =             \
        ::zor::arena_control_array(*this, traits_.versus, #member, ZOR_ARENA_ROWS(__VA_ARGS__))
// A timer, whose handler is the member's name with _Timer.
#define ZOR_ARENA_TIMER(member, ...)                                                              \
    ::zor::ArenaTimer member {                                                                    \
        *this, traits_.versus, #member, ::zor::TimerRow __VA_ARGS__, [this] { member##_Timer(); } \
    }
#define ZOR_ARENA_TIMER_IF(member, ...)                              \
    std::optional<::zor::ArenaTimer> member = ::zor::arena_timer_if( \
        *this, traits_.versus, #member, ::zor::TimerRow __VA_ARGS__, [this] { member##_Timer(); })
#define ZOR_ARENA_MEDIA_DEVICE(member) \
    ::zor::MediaDevice member {        \
        *this, #member                 \
    }
