// The title, the hub, the options, the high scores and the help, driven through the host with
// a real settings file underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/message_box.h"
#include "platform/os/folder_lock.h"
#include "platform/os/paths.h"
#include "records/settings.h"
#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/mode_select_screen.h"
#include "screens/options_screen.h"
#include "tests/support/fixtures.h"
#include "tests/support/front_end_fixture.h"

namespace zor {
namespace {

// The gtest side of the fixture is added here because FrontEndFixture is also used without it: the
// test in English makes two of them side by side.
class FrontEnd : public ::testing::Test, public testing::FrontEndFixture {
protected:
    // A list with one name after a change of screen shows that the screen before it was unloaded,
    // not just covered.
    std::vector<std::string> loaded() const {
        std::vector<std::string> names;
        for (const Form* f : host.loaded_forms()) names.push_back(f->name());
        return names;
    }
    // A full table written the way a previous run's hub would have written it.
    void seed_table(const std::array<int32_t, 5>& points, const std::array<const char*, 5>& when,
                    int32_t quota = 400) {
        // A separate store on the same folder, flushed before it goes, puts the whole table on
        // disk. Tests call this before open_hub(), so that the screens start from the file.
        SettingsStore earlier(dir.path());
        Module1 m;
        m.Opti = {1, 1, quota, 0, 0, 0};
        for (int i = 0; i < 5; ++i) {
            // HighScore has a sixth entry, which this loop leaves alone: the table proper is
            // entries 0 to 4.
            m.HighScore[i] = points[i];
            m.HighScoreWhen[i] = when[i];
        }
        SaveSettings(m, earlier);
        // ASSERT_TRUE returns from the function it stands in, so gtest allows it only where
        // nothing is returned.
        ASSERT_TRUE(earlier.flush());
    }
    // A screen without a focused control fails the comparison instead of crashing.
    std::string focus() const {
        const Control* c = active().focused();
        return c ? c->full_name() : "(nothing focused)";
    }
    // These casts are not checked at run time. Each is valid only while its own screen is the
    // active one, so a test clicks its way there before calling it.
    Form3& options() { return static_cast<Form3&>(active()); }
    Form7& high_scores() { return static_cast<Form7&>(active()); }
    Form2& hub() { return static_cast<Form2&>(active()); }
};

TEST_F(FrontEnd, FirstStartSetsTheDefaultsAndTheFirstHubOpeningWritesThem) {
    start();
    EXPECT_EQ(screen(), "Form1");
    EXPECT_EQ(shared.Opti, (std::array<int32_t, 6>{1, 1, 400, 0, 0, 0}));
    EXPECT_EQ(shared.HighScore, (std::array<int32_t, 6>{}));
    EXPECT_EQ(shared.HighScoreWhen[0], "");
    EXPECT_EQ(shared.NewLine, "\r\n");
    // Only the hub writes the store.
    EXPECT_FALSE(std::filesystem::exists(dir.file("ZOR.ini")));

    // The title's Command2 opens the hub, and opening the hub is what saves: the file checked as
    // absent just above now holds the defaults.
    click("Command2");
    EXPECT_EQ(screen(), "Form2");
    EXPECT_EQ(loaded(), std::vector<std::string>{"Form2"});
    // The first and the last row stand for the whole high score table.
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"opti0", "1"}, {"opti1", "1"}, {"opti2", "400"},
                    {"opti3", "0"}, {"opti4", "0"}, {"HI0", "0"},
                    {"HI4", "0"},   {"HIc0", ""},   {"HIc4", ""}};
    for (const auto& e : expected) EXPECT_EQ(stored(e.key), e.text) << e.key;
}

TEST_F(FrontEnd, AStoreWithSomeKeysGivesZeroForEveryMissingOne) {
    // Only the quota and the first row are given; every other key is left out on purpose.
    seed_file("[1]\nopti2=600\nHI0=1200\nHIc0=2026/12/20 9:05:07\n");
    open_hub();
    // The sound keys are missing: their "0" wins over the defaults, as the second read runs last.
    EXPECT_EQ(shared.Opti, (std::array<int32_t, 6>{0, 0, 600, 0, 0, 0}));
    EXPECT_EQ(shared.HighScore[0], 1200);
    // A missing date is filled with the text "0" as well, not with empty text as on a first start.
    EXPECT_EQ(shared.HighScoreWhen[3], "0");
    // The hub writes back what it has read, so keys that were missing are in the file from now on,
    // with their zeros.
    EXPECT_EQ(stored("opti0"), "0");
    EXPECT_EQ(stored("HIc3"), "0");
    EXPECT_EQ(stored("HIc0"), "2026/12/20 9:05:07");
}

TEST_F(FrontEnd, TheHubClearsWatchModeAndReleasesTheSpriteBank) {
    start();
    shared.WatchMode = 1;
    (void)bank.kao(0);
    // Asking for one sprite has loaded the bank. Without this check the last one could pass on a
    // bank that was never loaded.
    ASSERT_TRUE(bank.loaded());
    click("Command2");
    EXPECT_EQ(shared.WatchMode, 0);
    EXPECT_FALSE(bank.loaded());
}

TEST_F(FrontEnd, EachScreenOpensWithItsMainButtonFocused) {
    start();
    EXPECT_EQ(focus(), "Command2");
    host.key_down(kKeyReturn, 0);  // Enter works at once
    ASSERT_EQ(screen(), "Form2");
    EXPECT_EQ(focus(), "Com(0)");
    host.key_down(kKeyTab, 0);
    EXPECT_EQ(focus(), "Com(1)");
    host.key_down(kKeyTab, kShiftMask);
    host.key_down(kKeyTab, kShiftMask);  // back past Com(0): the banner takes no focus
    EXPECT_EQ(focus(), "Command2");
    click("Com(2)");
    EXPECT_EQ(focus(), "iii(0)");
    // Space presses the focused iii(0), the OK button, which leads back to the hub.
    host.key_down(kKeySpace, 0);
    ASSERT_EQ(screen(), "Form2");
    click("Com(3)");
    EXPECT_EQ(focus(), "Command1");
    host.key_down(kKeyF1, 0);
    // The name is the same but the control is not: F1 has put the help on top, and its close
    // button is called Command1 too.
    EXPECT_EQ(focus(), "Command1");
}

// Each hub button: the screen it opens, WatchMode during that screen's load, and whether the
// hub was still loaded then.
struct HubButton {
    const char* name;
    const char* button;
    const char* screen;
    int32_t watch_mode;
    // True when the arena is loaded first and the hub unloaded after it, false when the hub goes
    // first.
    bool hub_loaded_during_load;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of HubButton.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const HubButton& b, std::ostream* os) {
    *os << b.button << " opens " << b.screen << " with WatchMode " << b.watch_mode << ", the hub "
        << (b.hub_loaded_during_load ? "still loaded" : "unloaded");
}

// FrontEnd already brings ::testing::Test, so only the parameter interface is added, which
// supplies GetParam().
class HubButtons : public FrontEnd, public ::testing::WithParamInterface<HubButton> {};

TEST_P(HubButtons, OpenTheirScreenInTheirOrder) {
    const HubButton& b = GetParam();
    open_hub();
    click(b.button);
    EXPECT_EQ(screen(), b.screen);
    // Whatever the order during the load, the arena alone is loaded once the click is done.
    EXPECT_EQ(loaded(), std::vector<std::string>{b.screen});
    // Checked with ASSERT because the entry is indexed next. One click must load one arena, not
    // two.
    ASSERT_EQ(arena_loads.size(), 1u);
    EXPECT_EQ(arena_loads[0].screen, b.screen);
    EXPECT_EQ(arena_loads[0].watch_mode, b.watch_mode);
    // For Com(0) the entry was made with the hub still there, although loaded() above no longer
    // lists it. For Command4 the hub had already gone.
    EXPECT_EQ(arena_loads[0].hub_loaded, b.hub_loaded_during_load);
}

// The last argument names the cases. gtest does not accept parentheses in such names, so the name
// field is used and not the button.
INSTANTIATE_TEST_SUITE_P(Arenas, HubButtons,
                         ::testing::Values(HubButton{"Versus", "Com(0)", "Form4", 0, true},
                                           HubButton{"ScoreTrial", "Com(1)", "Form6", 0, true},
                                           HubButton{"WatchVersus", "Command4", "Form4", 1, false},
                                           HubButton{"WatchScoreTrial", "Command5", "Form6", 1,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEnd, ComOpensTheOptionsAndTheHighScoresWhileTheHubIsStillLoaded) {
    for (const char* button : {"Com(2)", "Com(3)"}) {
        SCOPED_TRACE(button);
        // Needed in the first pass only: the second goes on from the hub that the first came back
        // to.
        if (host.active_form() == nullptr) open_hub();
        click(button);
        EXPECT_EQ(screen(), std::string(button) == "Com(2)" ? "Form3" : "Form7");
        EXPECT_EQ(loaded().size(), 1u);
        // Each screen has its own way back: Cancel on the options, Command1 on the scores.
        click(std::string(button) == "Com(2)" ? "iii(1)" : "Command1");
        EXPECT_EQ(screen(), "Form2");
    }
}

TEST_F(FrontEnd, ExitEndsAtOnceWithoutSaving) {
    open_hub();
    shared.Opti[2] = 600;  // changed after the hub saved
    // Command2 on the hub ends the program and does not pass through another hub opening, so the
    // file keeps the 400 saved when the hub opened.
    click("Command2");
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(stored("opti2"), "400");
}

TEST_F(FrontEnd, TheBannerAndTheTitleHelpButtonAnswerNoClick) {
    start();
    // Command1 names two different controls in this test: the title's help button here, and the
    // hub's banner after the next click.
    click("Command1");
    EXPECT_EQ(screen(), "Form1");
    EXPECT_EQ(loaded(), std::vector<std::string>{"Form1"});
    click("Command2");
    click("Command1");
    EXPECT_EQ(screen(), "Form2");
    EXPECT_EQ(hub().Command1.Caption, "ＧＡＭＥ　ＭＯＤＥ");
}

// The size starts at 11.25 and moves by 1 a tick: 19 ticks up to 30.25, then 28 down to 2.25 at
// tick 47. From there 28 up and 28 down make the 56, with peaks at 75 and 131 and lows at 103 and
// 159. Top becomes 104 on the tick that reaches a peak and 105 on the tick that reaches a low.
TEST_F(FrontEnd, TheBannerPulsesInFiftySixTickCyclesAfterTheFirstFortySeven) {
    open_hub();
    const struct {
        int tick;
        double size;
        float top;
    } expected[] = {{1, 12.25, 105},  {18, 29.25, 105}, {19, 30.25, 104}, {20, 29.25, 104},
                    {46, 3.25, 104},  {47, 2.25, 105},  {48, 3.25, 105},  {75, 30.25, 104},
                    {76, 29.25, 104}, {103, 2.25, 105}, {159, 2.25, 105}, {131, 30.25, 104}};
    int at = 0;
    // The rows are not in tick order (131 comes after 159) and time only runs forward, so pairs of
    // tick and row index are sorted. The index comes from the distance between the row's address
    // and the start of the array, which needs e to be a reference.
    std::vector<std::pair<int, int>> order;
    for (const auto& e : expected) order.push_back({e.tick, static_cast<int>(&e - expected)});
    std::sort(order.begin(), order.end());
    for (const auto& [tick, i] : order) {
        // ticks() takes a number of further ticks, so only the distance from the last row is run.
        ticks(tick - at);
        at = tick;
        // Exact comparison is fine here, because sizes ending in .25 have an exact binary form.
        EXPECT_EQ(hub().Command1.font.size, expected[i].size) << "tick " << tick;
        EXPECT_EQ(hub().Command1.Top, expected[i].top) << "tick " << tick;
    }
}

TEST_F(FrontEnd, TheHubIsHeldAtOneThousandAndEveryVisitStartsThePulseAgain) {
    open_hub();
    // The place the hub opens at, before its first tick moves it.
    EXPECT_EQ(active().Left, 750);
    EXPECT_EQ(active().Top, 1215);
    ticks(1);
    EXPECT_EQ(active().Left, 1000);
    EXPECT_EQ(active().Top, 1000);
    active().Left = 3000;  // moved by hand
    active().Top = 20;
    ticks(1);
    EXPECT_EQ(active().Left, 1000);
    EXPECT_EQ(active().Top, 1000);
    // This makes 32 ticks in all, in the middle of the shrinking: 30.25 - 13 = 17.25, with Top at
    // 104. Both differ from the starting values checked below, so a pulse that merely went on
    // would fail.
    ticks(30);
    click("Com(3)");
    click("Command1");
    // Going to the scores and back loads the hub again, and its banner starts from its first size
    // and place.
    EXPECT_EQ(hub().Command1.font.size, 11.25);
    EXPECT_EQ(hub().Command1.Top, 105);
    ticks(1);
    EXPECT_EQ(hub().Command1.font.size, 12.25);
}

TEST(FontSizeAsKept, FourDecimalsHalvesToEven) {
    EXPECT_EQ(font_size_as_kept(11.25), 11.25);
    // What follows the fourth decimal is 49, less than half, so it is dropped.
    EXPECT_EQ(font_size_as_kept(12.123449), 12.1234);
    EXPECT_EQ(font_size_as_kept(2.00005), 2.0);  // nearest below in binary, and even anyway
    // A size with two decimals passes through unchanged, so the banner's steps of 1 gather no
    // rounding error.
    EXPECT_EQ(font_size_as_kept(30.25 - 1), 29.25);
}

// A stored quota, the option it selects, and what OK and Cancel leave in Opti(2).
struct QuotaCase {
    int32_t stored;
    // Index into opt1, whose options 0, 1 and 2 stand for 200, 400 and 600.
    int selected;
    int32_t after_ok;
};

void PrintTo(const QuotaCase& q, std::ostream* os) {
    *os << "stored " << q.stored << ", selects opt1(" << q.selected << "), OK gives " << q.after_ok;
}

// The second part of the tuple is the way out: true for OK, false for Cancel.
class OptionsQuota : public FrontEnd,
                     public ::testing::WithParamInterface<std::tuple<QuotaCase, bool>> {};

TEST_P(OptionsQuota, SelectsTheRoundedOptionAndOkReplacesItCancelKeepsIt) {
    const auto& [q, ok] = GetParam();
    // The quota goes in through the file because the options screen itself offers only three
    // values, never 301 or 499.
    seed_table({0, 0, 0, 0, 0}, {"", "", "", "", ""}, q.stored);
    open_hub();
    click("Com(2)");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(options().opt1[i].Value, i == q.selected ? 1 : 0) << "opt1(" << i << ")";
    // Both buttons lead back to the hub, and its opening writes the file. That is why the stored
    // value can be checked at once.
    click(ok ? "iii(0)" : "iii(1)");
    const int32_t expected = ok ? q.after_ok : q.stored;
    EXPECT_EQ(shared.Opti[2], expected);
    // With 301 stored, option 1 is selected: OK leaves 400 and Cancel leaves 301, in memory and in
    // the file alike.
    EXPECT_EQ(stored("opti2"), std::to_string(expected));
}

// The expected choices fit quota / 200 - 1 rounded to the nearest whole number, with halves to
// even: 300 gives 0.5 and selects 0, 500 gives 1.5 and selects 2, 700 gives 2.5 and also selects
// 2. The neighbours 301 and 499 both select 1. Nine quotas with two ways out make 18 tests.
INSTANTIATE_TEST_SUITE_P(
    StoredQuotas, OptionsQuota,
    ::testing::Combine(::testing::Values(QuotaCase{100, 0, 200}, QuotaCase{200, 0, 200},
                                         QuotaCase{300, 0, 200}, QuotaCase{301, 1, 400},
                                         QuotaCase{400, 1, 400}, QuotaCase{499, 1, 400},
                                         QuotaCase{500, 2, 600}, QuotaCase{600, 2, 600},
                                         QuotaCase{700, 2, 600}),
                       ::testing::Bool()),
    [](const auto& info) {
        // Names such as 301Ok and 301Cancel. gtest needs them unique, so a quota may be listed
        // only once.
        return std::to_string(std::get<0>(info.param).stored) +
               (std::get<1>(info.param) ? "Ok" : "Cancel");
    });

TEST_F(FrontEnd, OptionsOkKeepsTheChoicesAndCancelDropsThem) {
    open_hub();
    click("Com(2)");
    // Both start at 1, as on a first start, so one click on either switches it off.
    EXPECT_EQ(options().OPT3.Value, 1);
    EXPECT_EQ(options().OPT4.Value, 1);
    click("opt1(2)");
    click("OPT3");
    EXPECT_EQ(options().opt1[1].Value, 0);  // one group
    click("iii(0)");
    EXPECT_EQ(shared.Opti[2], 600);
    // OPT3 is kept in Opti(0) and OPT4 in Opti(1): only the one that was clicked has changed.
    EXPECT_EQ(shared.Opti[0], 0);
    EXPECT_EQ(shared.Opti[1], 1);
    EXPECT_EQ(stored("opti2"), "600");
    EXPECT_EQ(stored("opti0"), "0");

    click("Com(2)");
    EXPECT_EQ(options().opt1[2].Value, 1);
    EXPECT_EQ(options().OPT3.Value, 0);
    // All three choices are changed before Cancel, so each would show in the comparison below if
    // it were kept.
    click("opt1(0)");
    click("OPT3");
    click("OPT4");
    click("iii(1)");
    // Exactly what the first visit's OK left behind.
    EXPECT_EQ(shared.Opti, (std::array<int32_t, 6>{0, 1, 600, 0, 0, 0}));
    EXPECT_EQ(stored("opti1"), "1");
    EXPECT_EQ(stored("opti2"), "600");
}

TEST_F(FrontEnd, TheListShowsFiveRowsEachEndingInALineBreak) {
    seed_table({1200, 350, 0, 0, 0}, {"2026/12/20 9:05:07", "2026/12/19 23:59:59", "", "", ""});
    open_hub();
    click("Com(3)");
    // A full-width colon follows the rank and a plain one follows the score. The plain one stays
    // when the date is empty.
    EXPECT_EQ(high_scores().Text1.Caption,
              "1：1200:2026/12/20 9:05:07\r\n"
              "2：350:2026/12/19 23:59:59\r\n"
              "3：0:\r\n"
              "4：0:\r\n"
              "5：0:\r\n");
}

TEST_F(FrontEnd, AnEmptyTableListsFiveEmptyRows) {
    open_hub();
    click("Com(3)");
    // On a first start the dates are empty text, so nothing stands between the second colon and
    // the line break.
    EXPECT_EQ(high_scores().Text1.Caption, "1：0:\r\n2：0:\r\n3：0:\r\n4：0:\r\n5：0:\r\n");
}

TEST_F(FrontEnd, EraseConfirmedClearsTheTableNotTheListAndTheHubStoresIt) {
    seed_table({900, 700, 500, 300, 100}, {"a", "b", "c", "d", "e"});
    open_hub();
    // The sixth entry is filled by hand, after the hub has read the file, to show that erasing
    // stops at the five rows of the table.
    shared.HighScore[5] = 50;
    shared.HighScoreWhen[5] = "pushed out";
    click("Com(3)");
    // Kept for comparison: erasing must leave the text already on the screen as it is.
    const std::string list = high_scores().Text1.Caption;
    (void)host.take_messages();
    click("Command2");
    const MessageBoxRequest* ask = host.pending_message_box();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->text, "やってもいいのですか？");
    EXPECT_EQ(ask->buttons, MessageBoxButtons::OKCancel);
    EXPECT_EQ(ask->icon, MessageBoxIcon::Question);
    // OK clears the table and puts up the second box, which only reports and has to be answered
    // too.
    host.answer_message_box(MessageBoxAnswer::OK);
    const MessageBoxRequest* done = host.pending_message_box();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text, "消しました。");
    EXPECT_EQ(done->buttons, MessageBoxButtons::OK);
    EXPECT_EQ(done->icon, MessageBoxIcon::None);
    host.answer_message_box(MessageBoxAnswer::OK);
    // Messages gathered before the click were taken off earlier, so the list holds these two
    // alone, in the order shown.
    EXPECT_EQ(host.take_messages(),
              (std::vector<std::string>{"やってもいいのですか？", "消しました。"}));
    EXPECT_EQ(shared.HighScore, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 50}));
    EXPECT_EQ(shared.HighScoreWhen[0], "");
    EXPECT_EQ(shared.HighScoreWhen[5], "pushed out");
    EXPECT_EQ(high_scores().Text1.Caption, list);
    EXPECT_EQ(stored("HI0"), "900");  // not until the hub opens again

    // Leaving for the hub is the step that saves, so the zeros reach the file only now.
    click("Command1");
    EXPECT_EQ(screen(), "Form2");
    EXPECT_EQ(stored("HI0"), "0");
    EXPECT_EQ(stored("HIc0"), "");
    // The score screen is loaded again and builds its list from the cleared table.
    click("Com(3)");
    EXPECT_EQ(high_scores().Text1.Caption, "1：0:\r\n2：0:\r\n3：0:\r\n4：0:\r\n5：0:\r\n");
}

TEST_F(FrontEnd, EraseCancelledChangesNothing) {
    seed_table({900, 700, 500, 300, 100}, {"a", "b", "c", "d", "e"});
    open_hub();
    click("Com(3)");
    click("Command2");
    host.answer_message_box(MessageBoxAnswer::Cancel);
    // After Cancel there is no second box, so nothing claims that the table was erased.
    EXPECT_EQ(host.pending_message_box(), nullptr);
    EXPECT_EQ(shared.HighScore[0], 900);
    EXPECT_EQ(shared.HighScoreWhen[4], "e");
    // Back through the hub, so that a save has run and the file is checked after it, not before.
    click("Command1");
    EXPECT_EQ(stored("HI0"), "900");
    EXPECT_EQ(stored("HIc4"), "e");
}

TEST_F(FrontEnd, AnEraseLeftThroughTheCloseBoxIsNotStored) {
    seed_table({900, 700, 500, 300, 100}, {"a", "b", "c", "d", "e"});
    open_hub();
    click("Com(3)");
    click("Command2");
    // The first answer agrees to the erasing, the second closes the notice that follows it.
    host.answer_message_box(MessageBoxAnswer::OK);
    host.answer_message_box(MessageBoxAnswer::OK);
    // Closing here ends the program straight from the scores. The hub does not open again, so its
    // save does not run and the old table stays on disk.
    host.close_request();
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(stored("HI0"), "900");
}

// The window's icon comes from the screen shown: the title's and the scores', none on the
// hub and the options. (Their captions, places and sizes are the recorded replays' and the
// screen pictures' to check.)
TEST_F(FrontEnd, TheWindowShowsAnIconOnlyWhereTheScreenHasOne) {
    // One continuous walk: each button is pressed on the screen of the row before, so the rows
    // cannot be put in another order.
    const struct {
        const char* to;  // pressed to reach the screen; nullptr: the first
        const char* screen;
        bool icon;
    } walk[] = {{nullptr, "Form1", true},
                {"Command2", "Form2", false},
                {"Com(2)", "Form3", false},
                {"iii(0)", "Form2", false},
                {"Com(3)", "Form7", true}};
    start();
    for (const auto& w : walk) {
        if (w.to) click(w.to);
        SCOPED_TRACE(w.screen);
        EXPECT_EQ(active().name(), w.screen);
        EXPECT_EQ(active().icon != nullptr, w.icon);
    }
}

TEST_F(FrontEnd, F1OpensTheHelpOverEveryScreenAndItClosesBackToIt) {
    start();
    // The rows build on each other: the title's Command2 leads to the hub, and the hub's Com(2) to
    // the options.
    const struct {
        const char* open;  // from the hub; nullptr: the screen already shown
        const char* screen;
    } screens[] = {{nullptr, "Form1"}, {"Command2", "Form2"}, {"Com(2)", "Form3"}};
    for (const auto& s : screens) {
        if (s.open) click(s.open);
        ASSERT_EQ(screen(), s.screen);
        // Two rounds on the same screen, so the second also shows that a help closed with Escape
        // can be opened again.
        for (const bool by_escape : {true, false}) {
            host.key_down(kKeyF1, 0);
            ASSERT_EQ(screen(), kHelpScreen) << s.screen;
            host.key_down(kKeyF1, 0);  // not a second help over the first
            // The screen underneath stays loaded below the help, which makes two. A second help
            // would make three.
            EXPECT_EQ(loaded().size(), 2u);
            if (by_escape)
                host.key_down(kKeyEscape, 0);
            else
                click("Command1");
            EXPECT_EQ(screen(), s.screen);
            EXPECT_EQ(loaded().size(), 1u);
        }
    }
    // Cancel leads from the options back to the hub, where the scores are opened.
    click("iii(1)");
    click("Com(3)");
    host.key_down(kKeyF1, 0);
    EXPECT_EQ(screen(), kHelpScreen);
    host.key_down(kKeyReturn, 0);  // the close button has the focus
    EXPECT_EQ(screen(), "Form7");
}

// The host pauses only the screens the program names (the game names the hub and the arenas);
// here none is named, and the hub's pulse goes on under the help.
TEST_F(FrontEnd, TheHelpNamesTheSettingsFile) {
    start();
    host.key_down(kKeyF1, 0);
    const std::string text = control("Label4").Caption;
    EXPECT_NE(text.find(dir.file("ZOR.ini")), std::string::npos) << text;
    // The function and the label must name the same file.
    EXPECT_EQ(settings_file_path(host), dir.file("ZOR.ini"));
    std::string pages;
    // Each page's text is taken before the button turns it, and as many turns as there are pages
    // lead round to the first again. The topics are looked for in the joined text, so they may
    // move between pages.
    for (int page = 0; page < HelpForm::kPageCount; ++page) {
        pages += control("Label2").Caption;
        click("Command2");
    }
    for (const char* topic :
         {"【遊び方】", "【キー】", "【モード】", "観戦モード", "【オプション】", "【ハイスコア】"})
        EXPECT_NE(pages.find(topic), std::string::npos) << topic;
}

// The help's pages turn by their button (round) and by Page Up and Page Down (stopping at either
// end); the settings file shows on the last; the help opens at its first page every time.
TEST_F(FrontEnd, TheHelpTurnsItsPages) {
    start();
    // Puts the page's state into one text, so that a single comparison covers the label for the
    // last page, the page number and the button's caption. Calling the other page "first" holds
    // while there are two pages.
    const auto shown = [this] {
        return std::string(control("Label4").Visible ? "last" : "first") + " " +
               control("Label5").Caption + " " + control("Command2").Caption;
    };
    // Each row goes on from the one before. Page Up on page 1 and the second Page Down on page 2
    // change nothing, while the button on page 2 goes round to page 1.
    const struct {
        int key;  // 0: the button
        const char* then;
    } steps[] = {
        {kKeyPageUp, "first 1 / 2 次のページ"},
        {kKeyPageDown, "last 2 / 2 前のページ"},
        {kKeyPageDown, "last 2 / 2 前のページ"},
        {kKeyPageUp, "first 1 / 2 次のページ"},
        {0, "last 2 / 2 前のページ"},
        {0, "first 1 / 2 次のページ"},
        {0, "last 2 / 2 前のページ"},
    };
    host.key_down(kKeyF1, 0);
    EXPECT_EQ(shown(), "first 1 / 2 次のページ");
    const std::string first = control("Label2").Caption;
    for (const auto& s : steps) {
        if (s.key)
            host.key_down(s.key, 0);
        else
            click("Command2");
        EXPECT_EQ(shown(), s.then) << s.key;
        // Label3 belongs to Label4 and must appear and go with it.
        EXPECT_EQ(control("Label3").Visible, control("Label4").Visible);
        // The main text is that of the first page exactly when the labels for the settings file
        // are hidden.
        EXPECT_EQ(control("Label2").Caption == first, !control("Label4").Visible);
    }
    // The steps ended on the last page, so opening at page 1 below cannot be a page left over from
    // before.
    host.key_down(kKeyEscape, 0);
    EXPECT_EQ(screen(), "Form1");
    host.key_down(kKeyF1, 0);
    EXPECT_EQ(shown(), "first 1 / 2 次のページ");
    EXPECT_EQ(control("Label2").Caption, first);
}

// In English the help speaks English, the settings file's path included, while every screen
// of the game keeps its own Japanese texts.
TEST(FrontEndInEnglish, TheHelpIsEnglishAndTheGamesScreensAreAsTheyAre) {
    // Two separate hosts, one for each language, are driven in step with the same clicks.
    testing::FrontEndFixture en(Language::English), ja(Language::Japanese);
    en.start();
    ja.start();
    // Gathers the form's caption and every control's name and caption, so that one comparison
    // covers a whole screen and a failure shows which control differs.
    const auto texts = [](const Form& form) {
        std::string all = form.Caption + "\n";
        for (const Control* c : form.controls()) all += c->full_name() + "=" + c->Caption + "\n";
        return all;
    };
    // The empty text means no click: the title is compared first, just as it starts.
    for (const char* open : {"", "Command2", "Com(2)"}) {
        if (*open) {
            en.click(open);
            ja.click(open);
        }
        ASSERT_EQ(en.screen(), ja.screen());
        EXPECT_EQ(texts(en.active()), texts(ja.active())) << en.screen();
    }
    en.host.key_down(kKeyF1, 0);
    ASSERT_EQ(en.screen(), kHelpScreen);
    EXPECT_EQ(en.active().Caption, "Help");
    EXPECT_EQ(en.control("Command1").Caption, "Close");
    EXPECT_EQ(en.control("Command2").Caption, "Next page");
    std::string pages;
    for (int page = 0; page < HelpForm::kPageCount; ++page) {
        pages += en.control("Label2").Caption;
        en.click("Command2");
    }
    for (const char* topic : {"【How to play】", "【Keys】", "【Modes】", "観戦モード (watch)",
                              "【Options】", "【High scores】"})
        EXPECT_NE(pages.find(topic), std::string::npos) << topic;
    EXPECT_EQ(pages.find("【遊び方】"), std::string::npos);
    EXPECT_NE(en.control("Label4").Caption.find(en.dir.file("ZOR.ini")), std::string::npos);
    // The help was opened over the options, the last screen of the loop, and closes back to them.
    en.host.key_down(kKeyEscape, 0);
    EXPECT_EQ(en.screen(), "Form3");
}

TEST_F(FrontEnd, ADamagedFileBesideAGoodBackupIsToldAsThePreviousSaveUsedUnderTheGamesTitle) {
    seed_table({700, 0, 0, 0, 0}, {"2026/12/01 8:00:00", "", "", "", ""});
    // The good file is copied before the damaged one takes its place. An existing backup is
    // replaced, since copy_file fails on one without this option.
    std::filesystem::copy_file(utf8_path(dir.file("ZOR.ini")), utf8_path(dir.file("ZOR.ini.bak")),
                               std::filesystem::copy_options::overwrite_existing);
    seed_file("damaged\n");
    open_hub();
    const MessageBoxRequest* box = host.pending_message_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "ゾルバトン") << "not the caption of the screen shown";
    EXPECT_NE(box->text.find("前回の保存を使って始めます。\n" + dir.file("ZOR.ini.bak")),
              std::string::npos)
        << box->text;
    // These words mean the default values: the player must not be told of a start from defaults
    // when the backup was used.
    EXPECT_EQ(box->text.find("初期値"), std::string::npos) << box->text;
    EXPECT_EQ(shared.HighScore[0], 700) << "the previous save was read";
}

TEST_F(FrontEnd, AHubOpeningWhileAnotherCopyHoldsTheLockOpensAndSavesAtTheNextOpening) {
    // An optional, so that the lock can be let go in the middle of the test.
    std::optional<FolderLock> other_copy;
    other_copy.emplace(dir.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(other_copy->held());
    open_hub();
    EXPECT_EQ(screen(), "Form2");
    const MessageBoxRequest* box = host.pending_message_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "ゾルバトン");
    EXPECT_NE(box->text.find(dir.file("ZOR.ini")), std::string::npos) << box->text;
    EXPECT_FALSE(std::filesystem::exists(dir.file("ZOR.ini")));
    // Answered now, so that the check for no box further down can only concern the second opening.
    host.answer_message_box(MessageBoxAnswer::OK);

    other_copy.reset();
    // To the options and back by Cancel: the hub opens a second time, and with the lock free its
    // save goes through.
    click("Com(2)");
    click("iii(1)");
    EXPECT_EQ(host.pending_message_box(), nullptr);
    EXPECT_EQ(stored("opti2"), "400");
}

// The page keeps the settings where no path means anything to a player: the help says where in
// words instead, in the help's language.
TEST(FrontEndOnAPage, TheHelpSaysWhereTheSettingsAreKept) {
    // The expected texts begin with a space because the label sets one before the place.
    for (const auto& [language, place] : {std::pair{Language::Japanese, " このブラウザの中"},
                                          std::pair{Language::English, " in this browser"}}) {
        testing::HostFixture f;
        Services services = f.make_services();
        // The services are changed before a Host is made from them, which is why this test makes
        // its own and does not use the fixture's.
        services.language = language;
        services.store_place = [](Language l) {
            return l == Language::English ? "in this browser" : "このブラウザの中";
        };
        Host host(services);
        Module1 shared;
        SpriteBank bank;
        register_front_end(host, shared, bank);
        // Names the form that F1 opens.
        host.set_help_form(kHelpScreen);
        host.start("Form1");
        host.key_down(kKeyF1, 0);
        ASSERT_EQ(host.active_form()->name(), kHelpScreen);
        EXPECT_EQ(host.active_form()->find_control("Label4")->Caption, place);
    }
}

TEST(FrontEndWithoutAStore, RunsAsOnAFirstStartAndSavesNothing) {
    // HostFixture is used on its own here, without the settings file that FrontEndFixture adds.
    testing::HostFixture f;
    Module1 shared;
    SpriteBank bank;
    register_front_end(f.host, shared, bank);
    f.host.start("Form1");
    EXPECT_EQ(shared.Opti, (std::array<int32_t, 6>{1, 1, 400, 0, 0, 0}));
    // The title's Command2 opens the hub, which must come up although it has nowhere to save. The
    // hub's own Command2 then ends the program.
    f.host.click(*f.host.active_form()->find_control("Command2"));
    ASSERT_EQ(f.host.active_form()->name(), "Form2");
    f.host.click(*f.host.active_form()->find_control("Command2"));
    EXPECT_TRUE(f.host.ended());
}

}  // namespace
}  // namespace zor
