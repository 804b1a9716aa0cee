// The front end's screens as a player first sees them, against their golden pictures.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/keys.h"
#include "records/settings.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/golden.h"

namespace zor {
namespace {

class ScreenGolden : public ::testing::Test, public testing::FrontEndFixture {
protected:
    void SetUp() override {
        // A table with two rows, so that the list shows real dates.
        SettingsStore earlier(dir.path());
        Module1 m;
        m.Opti = {1, 0, 600, 0, 0, 0};
        m.HighScore[0] = 12800;
        m.HighScoreWhen[0] = "2026/12/20 9:05:07";
        m.HighScore[1] = 350;
        m.HighScoreWhen[1] = "2026/12/19 23:59:59";
        SaveSettings(m, earlier);
        ASSERT_TRUE(earlier.flush());
        start();
    }
};

TEST_F(ScreenGolden, Title) {
    testing::expect_matches_golden(active(), "screen_title");
}

TEST_F(ScreenGolden, ModeSelectAtTheTopOfItsPulse) {
    click("Command2");
    ticks(19);  // the banner at its largest, 30.25 points
    testing::expect_matches_golden(active(), "screen_mode_select");
}

TEST_F(ScreenGolden, Options) {
    click("Command2");
    click("Com(2)");
    testing::expect_matches_golden(active(), "screen_options");
}

TEST_F(ScreenGolden, HighScores) {
    click("Command2");
    click("Com(3)");
    testing::expect_matches_golden(active(), "screen_high_scores");
}

TEST_F(ScreenGolden, Help) {
    host.key_down(kKeyF1, 0);
    // The path differs from run to run: show the one a player with a plain home would see.
    control("Label4").Caption = " /home/player/.config/zorubaton/ZOR.ini";
    testing::expect_matches_golden(active(), "screen_help");
}

TEST_F(ScreenGolden, HelpSecondPage) {
    host.key_down(kKeyF1, 0);
    click("Command2");
    control("Label4").Caption = " /home/player/.config/zorubaton/ZOR.ini";
    testing::expect_matches_golden(active(), "screen_help_2");
}

TEST_F(ScreenGolden, PortSettings) {
    host.key_down(kKeyF2, 0);
    testing::expect_matches_golden(active(), "screen_port_settings");
}

class ScreenGoldenInEnglish : public ::testing::Test, public testing::FrontEndFixture {
protected:
    ScreenGoldenInEnglish() : FrontEndFixture(Language::English) {}
};

TEST_F(ScreenGoldenInEnglish, HelpPages) {
    start();
    host.key_down(kKeyF1, 0);
    testing::expect_matches_golden(active(), "screen_help_en");
    click("Command2");
    control("Label4").Caption = " /home/player/.config/zorubaton/ZOR.ini";
    testing::expect_matches_golden(active(), "screen_help_en_2");
}

TEST_F(ScreenGoldenInEnglish, PortSettings) {
    start();
    host.key_down(kKeyF2, 0);
    testing::expect_matches_golden(active(), "screen_port_settings_en");
}

}  // namespace
}  // namespace zor
