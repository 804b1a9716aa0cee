/*
 * Declares small forms with the arena's control and timer macros and checks what each screen
 * receives from one shared declaration. A form records which screen it stands for, then its
 * members build themselves in declaration order, which is also the stacking order the tests
 * compare. Further forms ask for a control, a timer or an enclosing box that their screen does not
 * have, and constructing them must throw std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "arena/arena_layout.h"
#include "platform/forms/form.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

struct Screen {
    bool versus;
};

// Every kind of declaration, each with a score-trial column that differs.
class Declared final : public Form {
public:
    Declared(Host& h, bool versus) : Form(h, versus ? "Versus" : "Trial"), traits_{versus} {}
    void Tick_Timer() {}

private:
    // Has to stay above the controls: members initialise in declaration order, so further down it
    // would still be unset while their initialisers run.
    Screen traits_;

public:
    ZOR_ARENA_CONTROL_ARRAY(
        frame, {.look = {.index = 0, .kind = ControlKind::Box, .place = {600, 600, 3000, 3000}}});
    // The trial column replaces the whole place and the caption but not the box, so the label sits
    // in frame(0) on both screens, at Left 10 on versus and Left 1 on the trial.
    ZOR_ARENA_CONTROL(inside, {.in = "frame(0)",
                               .look = {.kind = ControlKind::Label,
                                        .place = {10, 20, 30, 40},
                                        .caption = "versus"},
                               .trial = {.place = Place{1, 2, 3, 4}, .caption = "trial"}});
    ZOR_ARENA_CONTROL_IF(trial_only, {.look = {.kind = ControlKind::Picture, .stretch = true},
                                      .versus_none = true});
    // Two specs fill one array. The first repeats from index 0 at a spacing of 60, giving Left
    // 100, 160 and 220; the second adds index 3 for versus alone. On the trial, unscaled turns
    // stretch off.
    ZOR_ARENA_CONTROL_ARRAY(row,
                            {.look = {.index = 0,
                                      .kind = ControlKind::Picture,
                                      .place = {100, 200, 50, 50},
                                      .stretch = true},
                             .trial = {.unscaled = true},
                             .count = 3,
                             .spacing = 60},
                            {.look = {.index = 3, .kind = ControlKind::Picture},
                             .trial = {.none = true}});
    ZOR_ARENA_TIMER_IF(Tick, {.interval = 50, .enabled = false, .versus_none = true});
};

// Full names in the form's own order, so a single comparison checks presence, absence and stacking
// together.
std::vector<std::string> stacking(const Form& f) {
    std::vector<std::string> names;
    for (const Control* c : f.controls()) names.push_back(c->full_name());
    return names;
}

TEST(ArenaLayout, EachScreenBuildsItsOwnColumn) {
    testing::HostFixture fx;
    Declared v(fx.host, true);
    EXPECT_EQ(stacking(v), (std::vector<std::string>{"frame(0)", "inside", "row(0)", "row(1)",
                                                     "row(2)", "row(3)"}));
    EXPECT_EQ(v.inside.parent, &v.frame[0]);
    EXPECT_EQ(v.inside.Left, 10);
    EXPECT_EQ(v.inside.Height, 40);
    EXPECT_EQ(v.inside.Caption, "versus");
    EXPECT_FALSE(v.trial_only);
    EXPECT_FALSE(v.Tick);
    // The absent timer must be missing from the lookup by name as well, not just from the member.
    EXPECT_EQ(v.find_timer("Tick"), nullptr);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v.row[k].Left, 100 + 60 * k) << k;
        EXPECT_EQ(v.row[k].Top, 200) << k;
        EXPECT_TRUE(v.row[k].stretch) << k;
    }
    EXPECT_EQ(v.row[3].parent, nullptr);

    Declared t(fx.host, false);
    EXPECT_EQ(stacking(t), (std::vector<std::string>{"frame(0)", "inside", "trial_only", "row(0)",
                                                     "row(1)", "row(2)"}));
    EXPECT_EQ(t.inside.parent, &t.frame[0]);
    EXPECT_EQ(t.inside.Left, 1);
    EXPECT_EQ(t.inside.Height, 4);
    EXPECT_EQ(t.inside.Caption, "trial");
    ASSERT_TRUE(t.trial_only);
    EXPECT_TRUE(t.trial_only->stretch);
    ASSERT_TRUE(t.Tick);
    EXPECT_EQ(t.find_timer("Tick"), &*t.Tick);
    EXPECT_EQ(t.Tick->Interval(), 50);
    // Asks has(3) rather than reading row[3], because the trial has no such element.
    EXPECT_FALSE(t.row.has(3));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.row[k].Left, 100 + 60 * k) << k;
        EXPECT_FALSE(t.row[k].stretch) << k;
    }
}

// A member declared as always there, on a screen whose column says it has none.
template <bool kVersus>
class Misdeclared final : public Form {
public:
    explicit Misdeclared(Host& h) : Form(h, "Misdeclared"), traits_{kVersus} {}
    void Tick_Timer() {}

private:
    Screen traits_;

public:
    // Either value of kVersus removes the control from the very screen being built, while the
    // plain macro, unlike the _IF one, leaves the member no way to be empty.
    ZOR_ARENA_CONTROL(lone, {.look = {.kind = ControlKind::Label},
                             .trial = {.none = !kVersus},
                             .versus_none = kVersus});
};

class MisdeclaredTimer final : public Form {
public:
    explicit MisdeclaredTimer(Host& h) : Form(h, "MisdeclaredTimer"), traits_{true} {}
    void Tick_Timer() {}

private:
    Screen traits_;

public:
    ZOR_ARENA_TIMER(Tick, {.interval = 1, .enabled = true, .versus_none = true});
};

TEST(ArenaLayout, AMemberItsScreenHasNoneOfIsAnError) {
    testing::HostFixture fx;
    EXPECT_THROW(Misdeclared<true>{fx.host}, std::logic_error);
    EXPECT_THROW(Misdeclared<false>{fx.host}, std::logic_error);
    EXPECT_THROW(MisdeclaredTimer{fx.host}, std::logic_error);
}

class InAMissingBox final : public Form {
public:
    explicit InAMissingBox(Host& h) : Form(h, "InAMissingBox"), traits_{true} {}

private:
    Screen traits_;

public:
    // This form declares no waku(7), so the search for the enclosing box finds nothing.
    ZOR_ARENA_CONTROL(lost, {.in = "waku(7)", .look = {.kind = ControlKind::Label}});
};

TEST(ArenaLayout, ABoxTheScreenLacksIsAnError) {
    testing::HostFixture fx;
    EXPECT_THROW(InAMissingBox{fx.host}, std::logic_error);
}

}  // namespace
}  // namespace zor
