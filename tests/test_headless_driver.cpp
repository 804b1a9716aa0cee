/*
 * Feeds short scripts to the headless driver and checks its exit status, output lines and error
 * text. The tests that call drive() run on a small test screen whose Timer1 ticks every 50 ms, so
 * the expected times are sums of waits and of 50 ms ticks. Status 0 is a full run, 2 a bad script
 * or option, and 3 a message box nobody answered. The last two tests start the game program
 * through a shell command instead, and judge it by its exit status and the files it leaves. JSON
 * is matched as plain text, so a changed field order or spelling fails a test just as a changed
 * value does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/os/paths.h"
#include "platform/sdl/draw/sdl_screenshot.h"
#include "tests/support/drive.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

using testing::drive;
using testing::has;
using testing::Outcome;

// A dump is one line of JSON, taken here before any time has passed. The raw strings use the
// delimiter j because names such as Option1(1) put a parenthesis right before a quote, which would
// end an undelimited raw string early.
TEST(HeadlessDriver, DumpShowsTheActiveScreenItsTimersAndControls) {
    const Outcome o = drive("dump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    // Asserted, not expected, because the next line indexes the first output line.
    ASSERT_EQ(o.lines.size(), 1u);
    const std::string& d = o.lines[0];
    EXPECT_TRUE(has(d, R"j("t":0,"screen":"TestForm","loaded":["TestForm"])j")) << d;
    EXPECT_TRUE(has(
        d,
        R"j("form":{"Caption":"テスト画面","Left":750,"Top":855,"Width":6300,"Height":4785,"focus":"Command1"})j"))
        << d;
    EXPECT_TRUE(has(d, R"j("timers":{"Timer1":{"Enabled":true,"Interval":50}})j")) << d;
    EXPECT_TRUE(has(
        d,
        R"j("Option1(1)":{"Left":2940,"Top":1680,"Width":1380,"Height":225,"Visible":true,"Caption":"普通","FontSize":11.25,"ForeColor":0,"Value":1})j"))
        << d;
    EXPECT_TRUE(has(
        d,
        R"j("Image1":{"Left":240,"Top":840,"Width":960,"Height":960,"Visible":true,"Picture":"ball"})j"))
        << d;
    // In a raw string \r\n stays four characters, which is how JSON writes the line break inside
    // the text.
    EXPECT_TRUE(has(d, R"j("Text":"1：5000:2026/12/20 9:05:07\r\n2：4000)j")) << d;
    EXPECT_TRUE(has(
        d,
        R"j("shared":{"Score":[0,0],"Opti":[0,0,0,0,0,0],"HighScore":[0,0,0,0,0,0],"HighScoreWhen":["","","","","",""],"WatchMode":0},"arenas":{},"timers")j"))
        << d;
    EXPECT_TRUE(has(d, R"j("messages":[],"cues":[])j")) << d;
}

// A wait is given in milliseconds, a ticks count in runs of Timer1: 1000 ms, then 3 ticks of 50
// ms, makes 1150.
TEST(HeadlessDriver, WaitRunsTimersAndTicksCountsTimer1) {
    const Outcome o = drive("wait 1000\ndump\nticks 3\ndump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 2u);
    EXPECT_TRUE(has(o.lines[0], R"j("t":1000,)j")) << o.lines[0];
    EXPECT_TRUE(has(o.lines[1], R"j("t":1150,)j")) << o.lines[1];
}

TEST(HeadlessDriver, KeysClicksAnswersAndCues) {
    // The answers stand before the click because they are queued: the click opens one box, its OK
    // opens a second, and each takes the next answer in line. A box that finds none ends the run
    // with status 3.
    const Outcome o = drive(
        "# comments and blank lines are skipped\n\n"
        "key Right\nkey Right\nkey Down\n"
        "answer OK\nanswer OK\nclick Command1\n"
        "click Option1(0)\ndump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 1u);
    const std::string& d = o.lines[0];
    // Image1 starts at 240, so two presses of Right moved it 100 each.
    EXPECT_TRUE(has(d, R"j("Image1":{"Left":440,)j")) << d;
    EXPECT_TRUE(has(d, R"j("messages":["やってもいいのですか？","消しました。"])j")) << d;
    EXPECT_TRUE(has(d, R"j("cues":[{"device":"MMControl1","file":"snd.wav"}])j")) << d;
    EXPECT_TRUE(has(
        d,
        R"j("Option1(0)":{"Left":1440,"Top":1680,"Width":1380,"Height":225,"Visible":true,"Caption":"少なく","FontSize":11.25,"ForeColor":0,"Value":1})j"))
        << d;
    // Option1(1) was the chosen option at the start; clicking Option1(0) must clear it as well as
    // set its own value.
    EXPECT_TRUE(has(d, R"j("Caption":"普通","FontSize":11.25,"ForeColor":0,"Value":0)j")) << d;
}

TEST(HeadlessDriver, TabAndSpacePressTheFocusedButton) {
    // The screen opens with Command1 focused; focus order is stacking order, so one Tab reaches
    // Command2, and Space on it ends the run.
    const Outcome o = drive("key Tab\nwait 100\nkey Space\ndump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 1u);
    // Once the program has ended, a dump gives this short form instead of the screen's state; the
    // time is that of the wait before Space.
    EXPECT_EQ(o.lines[0], R"j({"ended":true,"t":100})j");
}

// The program can end from within, by its own key handler, or from outside, by close. Either way
// exactly one line comes out, with the virtual time of the end: 0 with no wait before it, 20 after
// a wait of 20.
TEST(HeadlessDriver, EndingAndClosing) {
    EXPECT_EQ(drive("key E\ndump\n").lines, std::vector<std::string>{R"j({"ended":true,"t":0})j"});
    EXPECT_EQ(drive("wait 20\nclose\ndump\n").lines,
              std::vector<std::string>{R"j({"ended":true,"t":20})j"});
}

TEST(HeadlessDriver, BadLinesEndTheRunWithTheirLineNumber) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"dump\nfly away\n", "line 2: unknown command: fly"},
        {"wait -5\n", "line 1: bad wait time"},
        {"wait\n", "line 1: 'wait' takes one argument"},
        {"ticks 1.5\n", "line 1: bad tick count"},
        {"key Hyper\n", "line 1: unknown key"},
        {"\n# note\nclick Nothing(3)\n", "line 3: no control Nothing(3)"},
        {"answer Maybe\n", "line 1: answer takes OK or Cancel"},
        {"trace\n", "line 1: 'trace' takes one argument"},
        {"trace 2 3\n", "line 1: 'trace' takes one argument"},
        {"trace 1.5\n", "line 1: bad tick count"},
        {"trace -1\n", "line 1: bad tick count"},
    };
    for (const auto& c : cases) {
        const Outcome o = drive(c.script);
        // The script is printed on failure, since the cases share this one check.
        EXPECT_EQ(o.status, 2) << c.script;
        EXPECT_TRUE(has(o.err, c.message)) << o.err;
    }
}

// The sums of two runs part at the first tick whose state differs, and only there if the
// difference was a cue, which the trace line takes as a dump would.
TEST(HeadlessDriver, TraceSumsPartAtTheFirstTickThatDiffers) {
    const Outcome plain = drive("trace 4\n");
    const Outcome moved = drive("trace 2\nkey Right\ntrace 2\n");
    const Outcome cued = drive("trace 2\nkey Down\ntrace 2\ndump\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.lines.size(), 4u);
    ASSERT_EQ(moved.lines.size(), 4u);
    // Four trace lines and the final dump.
    ASSERT_EQ(cued.lines.size(), 5u);
    EXPECT_TRUE(has(plain.lines[0], R"j({"tick":1,"t":50,"sum":")j")) << plain.lines[0];
    // Four ticks of 50 ms make 200.
    EXPECT_TRUE(has(plain.lines[3], R"j({"tick":4,"t":200,"sum":")j")) << plain.lines[3];
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(moved.lines[i], plain.lines[i]) << i;
        EXPECT_EQ(cued.lines[i], plain.lines[i]) << i;
    }
    // A moved picture is lasting state, so every sum after the key differs.
    for (int i = 2; i < 4; ++i) EXPECT_NE(moved.lines[i], plain.lines[i]) << i;
    // A cue is reported once: it changes the sum of tick 3 alone, and tick 4 equals the plain
    // run's again.
    EXPECT_NE(cued.lines[2], plain.lines[2]);
    EXPECT_EQ(cued.lines[3], plain.lines[3]);
    // The trace line of tick 3 has already taken the cue, so nothing is left for the dump.
    EXPECT_TRUE(has(cued.lines[4], R"j("cues":[])j")) << cued.lines[4];
    // Each line is as short as a diff wants it.
    for (const std::string& line : plain.lines) EXPECT_LT(line.size(), 60u) << line;
}

// A trace of 0 is allowed and prints nothing. The trace of 2 gives two lines and brings the time
// to 100; after the end, the trace of 5 gives just the one line that says so.
TEST(HeadlessDriver, TraceStopsWhenTheProgramEnds) {
    const Outcome o = drive("trace 0\ntrace 2\nkey E\ntrace 5\n");
    EXPECT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 3u);
    EXPECT_EQ(o.lines[2], R"j({"ended":true,"t":100})j");
}

// The driver does not pick an answer by itself. It stops and quotes the box's text, so the
// script's writer can see which question needs an answer line.
TEST(HeadlessDriver, AMessageBoxWithoutAnAnswerEndsWithStatus3) {
    const Outcome o = drive("click Command1\n");
    EXPECT_EQ(o.status, 3);
    EXPECT_TRUE(has(o.err, "やってもいいのですか？")) << o.err;
}

TEST(HeadlessDriver, NowIsAdvancedByTheVirtualClockAndChecked) {
    HeadlessOptions bad;
    // Well formed, but no such day: it must be refused, not carried over into March.
    bad.now = "2026/02/30 10:00:00";
    EXPECT_EQ(drive("dump\n", bad).status, 2);
    bad.now = "\x1b[2J" + std::string(100000, 'x');  // a terminal escape, and far too long
    const Outcome o = drive("dump\n", bad);
    EXPECT_EQ(o.status, 2);
    // The message may go to a terminal, so the escape byte must not come through, and the length
    // must stay bounded however long the input was.
    EXPECT_FALSE(has(o.err, "\x1b")) << o.err;
    EXPECT_LT(o.err.size(), 400u);
}

// Standard output and errors both go to out.txt, so a stray message would shift the lines read
// below.
TEST(HeadlessDriver, TheGameBinaryReadsAScriptFileAndKeepsTheStoreFolder) {
    testing::ScratchFolder scratch;
    const std::string dir = scratch.path();
    const std::string script = join_path(dir, "run.txt"), png = join_path(dir, "screen.png");
    std::ofstream(utf8_path(script)) << "wait 100\ndump\nshot screen.png\nclose\n";
    // Neither of these two folder levels exists yet; the program has to create both.
    const std::string store = join_path(join_path(dir, "store"), "nested");
    const std::string cmd = testing::game_program() + " --headless --seed 7 --store " + store +
                            " --shots " + dir + " " + script + " > " + join_path(dir, "out.txt") +
                            " 2>&1";
    EXPECT_EQ(testing::run_command(cmd), 0);
    std::ifstream out(utf8_path(join_path(dir, "out.txt")));
    std::string first, second;
    std::getline(out, first);
    std::getline(out, second);
    // The game opens on its own title, Form1, not on the test screen the drive() tests use.
    EXPECT_TRUE(has(first, R"j({"t":100,"screen":"Form1")j")) << first;
    EXPECT_EQ(second, R"j({"ended":true,"t":100})j");
    EXPECT_TRUE(fs::is_directory(utf8_path(store)));
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    std::string why;
    // The script names the picture without a folder; it is looked for in the one given with
    // --shots.
    ASSERT_TRUE(load_png_argb(png, w, h, pixels, why)) << why;
    EXPECT_EQ(w, 420);  // 6300 x 4785 twips at 15 twips a pixel
    EXPECT_EQ(h, 319);
    // The folder for the shots has a missing parent, so the picture can't be written, and that
    // must show in the exit status.
    const std::string unwritable_script = join_path(dir, "unwritable.txt");
    std::ofstream(utf8_path(unwritable_script)) << "shot y.png\n";
    const std::string unwritable = testing::game_program() + " --headless --shots " +
                                   join_path(join_path(dir, "nonexistent"), "x") + " " +
                                   unwritable_script + " > " + testing::kNullDevice + " 2>&1";
    EXPECT_EQ(testing::run_command(unwritable), 2);
    const std::string bad =
        testing::game_program() + " --headless --bogus > " + testing::kNullDevice + " 2>&1";
    // For an unknown option it is enough that the status isn't 0.
    EXPECT_NE(testing::run_command(bad), 0);
}

// A shot at a scale is the window's frame at it, text drawn at that size: not the picture at
// scale 1 enlarged.
TEST(HeadlessDriver, AShotAtAScaleDrawsAtThatSize) {
    testing::ScratchFolder scratch;
    const std::string dir = scratch.path();
    const std::string script = join_path(dir, "run.txt");
    std::ofstream(utf8_path(script)) << "shot screen.png\n";
    // Index 0 holds the picture at scale 1, index 1 the one at scale 2.
    int w[2] = {}, h[2] = {};
    std::vector<uint32_t> pixels[2];
    for (int scale = 1; scale <= 2; ++scale) {
        const std::string shots = join_path(dir, "at" + std::to_string(scale));
        // Each scale gets its own folder, made beforehand, because both runs use the same script
        // and so the same file name.
        fs::create_directory(utf8_path(shots));
        const std::string cmd = testing::game_program() + " --headless --shots " + shots +
                                " --shot-scale " + std::to_string(scale) + " " + script + " > " +
                                testing::kNullDevice + " 2>&1";
        ASSERT_EQ(testing::run_command(cmd), 0);
        std::string why;
        ASSERT_TRUE(load_png_argb(join_path(shots, "screen.png"), w[scale - 1], h[scale - 1],
                                  pixels[scale - 1], why))
            << why;
    }
    EXPECT_EQ(w[1], 2 * w[0]);
    EXPECT_EQ(h[1], 2 * h[0]);
    // Asserted because the loops below index both pictures by these sizes.
    ASSERT_EQ(pixels[1].size(), 4 * pixels[0].size());
    // Counts the pixels that differ from a plain doubling, where pixel (5, 3) of the large picture
    // would equal pixel (2, 1) of the small one.
    long enlarged_apart = 0;
    for (int y = 0; y < h[1]; ++y)
        for (int x = 0; x < w[1]; ++x)
            enlarged_apart += pixels[1][y * w[1] + x] != pixels[0][y / 2 * w[0] + x / 2];
    // The title's texts are drawn anew at twice the size; its pictures are enlarged.
    EXPECT_GT(enlarged_apart, 1000);
    // The upper bound catches a picture that is different altogether. At 840 x 638 there are
    // 535920 pixels, so fewer than 133980 may differ.
    EXPECT_LT(enlarged_apart, static_cast<long>(pixels[1].size()) / 4);
}

}  // namespace
}  // namespace zor
