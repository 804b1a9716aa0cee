// An arena screen: the versus screen Form4 and the score-trial screen Form6 are both this
// class. What tells them apart is ArenaTraits and the score trial's column of each row below.
#pragma once

#include <optional>
#include <string>

#include "arena/arena_layout.h"
#include "arena/arena_state.h"
#include "arena/arena_traits.h"
#include "module1/module1.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/media_device.h"
#include "platform/forms/timer.h"

namespace zor {

// The class holds only a reference to it, so the full type is not needed here.
class SpriteBank;

// The layout table is made of member declarations: each macro gives its member an initializer that
// reads traits_.versus and picks that screen's column. Constructing the object therefore builds
// the controls one by one in declaration order, and moving a member changes both when it is built
// and how it is stacked.
class ArenaScreen final : public Form {
public:
    // Everything passed here has to outlive the screen, since the members that hold these objects
    // are references.
    ArenaScreen(Host& host, const ArenaTraits& traits, Module1& shared, SpriteBank& bank,
                ArenaState& state, RandomSource& random);

    void Form_KeyDown(int key_code, int shift) override;
    void Form_Load() override;
    void MoveWalkers();
    // The timer macros form the handler's name from the member's name plus _Timer, so renaming a
    // timer means renaming its handler too, or the header no longer compiles.
    void Timer1_Timer();
    // The handler of Timer2, which is an optional that stays empty on the versus screen, so the
    // timer never calls this there.
    void Timer2_Timer();
    void UpdateScoreboard();
    void MoveBalls();
    void PilotBall();
    void AnnounceChain();
    void SlideChainLabels();
    void Timer3_Timer();
    void Timer4_Timer();

    // Timer1 is built on both screens and is a plain member, not an optional, so the pointer is
    // never null and holds as long as the screen does.
    const Timer* frame_timer() const override { return &Timer1; }
    // The original's help was a program of its own and the match ran on unseen; here it waits.
    bool waits_under_help() const override { return true; }
    bool takes_arena_keys() const override { return true; }
    const ArenaTraits& traits() const { return traits_; }
    // Hands out the state itself, not a copy, so changes made through it are seen by the screen at
    // once.
    ArenaState& state() { return s_; }

private:
    // Ahead of the controls, which are built from it.
    const ArenaTraits& traits_;

    // The rows below name these functions without calling them, so what goes into a row is the
    // function. They have to be static: the rows are built once, inside a lambda that captures
    // nothing, and so cannot use a particular screen.
    static PictureRef ball_art();
    static PictureRef walker_art();
    static PictureRef arrow_art();
    static PictureRef black_arrow_art();
    // The fonts are static for the same reason as the art functions: rows shared by both screens
    // cannot read members of one object.
    static inline const Font kScoreFont{"ＭＳ ゴシック", 11.25, true};
    static inline const Font kLevelFont{"ＭＳ ゴシック", 9.75, true};
    static inline const Font kChainFont{"ＤＨＰ平成明朝体W7", 18, true, true};
    static inline const Font kBannerFont{"ＤＦ特太ゴシック体", 36, true};

public:
    // The layout table, back to front: each control's versus column, then what the score
    // trial changes.
    ZOR_ARENA_CONTROL_ARRAY(waku,
                            {.look = {.index = 0,
                                      .kind = ControlKind::Box,
                                      .place = {0, 840, 7095, 255},
                                      .back = RGB(192, 192, 255)}},
                            {.look = {.index = 1,
                                      .kind = ControlKind::Box,
                                      .place = {840, 240, 5415, 615},
                                      .back = RGB(255, 192, 192)},
                             .trial = {.place = Place{360, 240, 5415, 615}}});
    // The bar's track.
    ZOR_ARENA_CONTROL(Shape2, {.in = "waku(0)",
                               .look = {.kind = ControlKind::Shape,
                                        .place = {0, 0, 7095, 255},
                                        .filled = true,
                                        .fill = RGB(255, 255, 0),
                                        .border_width = 2}});
    // The bar's fill, in front of the track.
    ZOR_ARENA_CONTROL(Shape3, {.in = "waku(0)",
                               .look = {.kind = ControlKind::Shape,
                                        .place = {0, 0, 3615, 255},
                                        .filled = true,
                                        .fill = RGB(0, 255, 0),
                                        .border_width = 2}});
    // Places are relative to waku(1). On the versus screen the first label runs from 0 to 2775 and
    // the second, aligned right, from 2760 to 5295. The score trial leaves out the second and
    // widens the first to 5295, so it fills the span of both.
    ZOR_ARENA_CONTROL_ARRAY(jou,
                            {.in = "waku(1)",
                             .look = {.index = 0,
                                      .kind = ControlKind::Label,
                                      .place = {0, 0, 2775, 495},
                                      .caption = "得点",
                                      .font = kScoreFont,
                                      .transparent = true},
                             .trial = {.place = Place{0, 0, 5295, 495}}},
                            {.in = "waku(1)",
                             .look = {.index = 1,
                                      .kind = ControlKind::Label,
                                      .place = {2760, 0, 2535, 495},
                                      .caption = "得点",
                                      .font = kScoreFont,
                                      .transparent = true,
                                      .alignment = Alignment::Right},
                             .trial = {.none = true}});
    // There is no trial column, so both screens get this label alike. The macro for a single
    // control uses only the first row it is given; a second one here would be ignored without any
    // error.
    ZOR_ARENA_CONTROL(level, {.look = {.kind = ControlKind::Label,
                                       .place = {2400, 0, 2415, 255},
                                       .caption = "ＬＶ－",
                                       .font = kLevelFont,
                                       .fore = RGB(255, 255, 255),
                                       .back = RGB(0, 0, 128),
                                       .alignment = Alignment::Center,
                                       .border = true}});
    // The floor strip.
    ZOR_ARENA_CONTROL(Shape1, {.look = {.kind = ControlKind::Shape,
                                        .place = {0, 4800, 7215, 375},
                                        .filled = true,
                                        .fill = RGB(128, 64, 0),
                                        .border_color = RGB(128, 64, 64)}});
    // The six walkers side by side over the floor.
    ZOR_ARENA_CONTROL_ARRAY(hit, {.look = {.index = 0,
                                           .kind = ControlKind::Picture,
                                           .place = {840, 4200, 600, 795},
                                           .picture = walker_art,
                                           .stretch = true},
                                  .trial = {.place = Place{840, 4200, 615, 855}},
                                  .count = 6,
                                  .spacing = 600});
    // The pilot's marker on the score trial; the versus screen has one per player (ya2).
    ZOR_ARENA_CONTROL_IF(YA2, {.look = {.kind = ControlKind::Picture,
                                        .place = {7200, 3960, 255, 255},
                                        .picture = arrow_art,
                                        .stretch = true},
                               .versus_none = true});
    // Both rows are marked `none` for the score trial, so there the array is built without
    // elements, and code that runs on both screens must check which one it is on before indexing
    // it. The name differs from YA2 above only in case; they are separate members, and each screen
    // has just one of them in use.
    ZOR_ARENA_CONTROL_ARRAY(ya2,
                            {.look = {.index = 0,
                                      .kind = ControlKind::Picture,
                                      .place = {7680, 3840, 240, 240},
                                      .picture = arrow_art,
                                      .stretch = true},
                             .trial = {.none = true}},
                            {.look = {.index = 1,
                                      .kind = ControlKind::Picture,
                                      .place = {7320, 3840, 240, 240},
                                      .picture = black_arrow_art,
                                      .stretch = true},
                             .trial = {.none = true}});
    // The score trial builds element 0 only, so code shared by both screens must not reach for
    // element 1 there. On the versus screen the two start as mirror images about x = 3600: the
    // first begins at 1080, and the second ends at 5520 + 600 = 6120, which is 1080 short of 7200.
    ZOR_ARENA_CONTROL_ARRAY(tama,
                            {.look = {.index = 0,
                                      .kind = ControlKind::Picture,
                                      .place = {1080, 1200, 600, 600},
                                      .picture = ball_art,
                                      .stretch = true},
                             .trial = {.place = Place{1080, 1200, 480, 480}, .unscaled = true}},
                            {.look = {.index = 1,
                                      .kind = ControlKind::Picture,
                                      .place = {5520, 1200, 600, 600},
                                      .picture = ball_art,
                                      .stretch = true},
                             .trial = {.none = true}});
    // Declared after tama and therefore stacked in front of it. The order matters from the start,
    // because the two overlap: this picture reaches from 1080 down to 1320 on the versus screen,
    // while tama(0) begins at 1200. Unlike YA2 and ya2, it exists on both screens.
    ZOR_ARENA_CONTROL(YA, {.look = {.kind = ControlKind::Picture,
                                    .place = {1200, 1080, 240, 240},
                                    .picture = arrow_art,
                                    .stretch = true},
                           .trial = {.place = Place{1200, 1080, 255, 255}}});
    // Neither row has a trial column, so the score trial builds both labels too, and both indexes
    // are valid on either screen. The two differ only in their left edge and text colour.
    ZOR_ARENA_CONTROL_ARRAY(Chyo,
                            {.look = {.index = 0,
                                      .kind = ControlKind::Label,
                                      .place = {120, 1800, 2175, 495},
                                      .caption = "2ＨＩＴ！",
                                      .font = kChainFont,
                                      .fore = RGB(0, 128, 0),
                                      .transparent = true,
                                      .alignment = Alignment::Center}},
                            {.look = {.index = 1,
                                      .kind = ControlKind::Label,
                                      .place = {5040, 1800, 2175, 495},
                                      .caption = "2ＨＩＴ！",
                                      .font = kChainFont,
                                      .fore = RGB(128, 0, 0),
                                      .transparent = true,
                                      .alignment = Alignment::Center}});
    // The end banner.
    ZOR_ARENA_CONTROL(NANORI, {.look = {.kind = ControlKind::Label,
                                        .place = {1440, 1920, 4455, 855},
                                        .caption = "YOU WIN!!",
                                        .font = kBannerFont,
                                        .fore = RGB(128, 0, 0),
                                        .transparent = true,
                                        .alignment = Alignment::Center},
                               .trial = {.caption = "THE END..."}});

    // The timers are declared after all the controls, so every control already exists when a timer
    // and its handler are set up.
    ZOR_ARENA_TIMER(Timer1, {.interval = 1, .enabled = true});  // the frame tick
    // The stage clear.
    ZOR_ARENA_TIMER_IF(Timer2, {.interval = 50, .enabled = false, .versus_none = true});
    // Runs from load at 50 ms, apart from the frame tick, so its handler is called at most about
    // 20 times a second.
    ZOR_ARENA_TIMER(Timer3, {.interval = 50, .enabled = true});   // the chain labels
    // Off at load, so Timer4_Timer gets no ticks until something enables the timer.
    ZOR_ARENA_TIMER(Timer4, {.interval = 50, .enabled = false});  // the end banner
    // Tune and effects have a device each, and play() takes the device as a parameter, so a caller
    // has to choose the right one.
    ZOR_ARENA_MEDIA_DEVICE(MMControl1);                           // the background tune
    ZOR_ARENA_MEDIA_DEVICE(MMControl2);                           // the sound effects

private:
    void start_walker(int k);
    int32_t random_direction();
    Control& marker(int player);
    void play(MediaDevice& device, const char* file);
    void stage_clear_opening();
    void stage_clear_end();

    // These references are declared after the controls and are bound only once all of those have
    // been built. An initializer in the layout table can therefore rely on traits_, which comes
    // first, but must not touch shared_, bank_, s_ or random_. Moving traits_ down here would
    // break the table in the same way.
    Module1& shared_;
    SpriteBank& bank_;
    ArenaState& s_;
    RandomSource& random_;
};

}  // namespace zor
