// An arena screen: the versus screen Form4 and the score-trial screen Form6 are both this
// class, told apart only by their ArenaTraits.
#pragma once

#include <memory>
#include <string>

#include "module1/module1.h"
#include "arena/arena_state.h"
#include "arena/arena_traits.h"
#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/media_device.h"
#include "platform/forms/timer.h"

namespace zor {

class SpriteBank;

class ArenaScreen final : public Form {
public:
    ArenaScreen(Host& host, const ArenaTraits& traits, Module1& shared, SpriteBank& bank,
                ArenaState& state, RandomSource& random);

    void Form_KeyDown(int key_code, int shift) override;
    void Form_Load() override;
    void MoveWalkers();
    void Timer1_Timer();
    void Timer2_Timer();
    void UpdateScoreboard();
    void MoveBalls();
    void PilotBall();
    void AnnounceChain();
    void SlideChainLabels();
    void Timer3_Timer();
    void Timer4_Timer();

    const Timer* frame_timer() const override { return &Timer1; }
    const ArenaTraits& traits() const { return traits_; }
    ArenaState& state() { return s_; }

    // Stacking order, back to front.
    ControlArray waku;
    Control Shape2;    // in waku(0): the bar's track
    Control Shape3;    // in waku(0): the bar's fill, in front of the track
    ControlArray jou;  // in waku(1)
    Control level;
    Control Shape1;  // the floor strip
    ControlArray hit;
    std::unique_ptr<Control> YA2;  // score trial's pilot marker
    ControlArray ya2;              // versus pilot markers, one per player
    ControlArray tama;
    Control YA;
    ControlArray Chyo;
    Control NANORI;
    Timer Timer1;
    std::unique_ptr<Timer> Timer2;  // score trial only: the stage clear
    Timer Timer3;
    Timer Timer4;
    MediaDevice MMControl1;
    MediaDevice MMControl2;

private:
    void start_walker(int k);
    int32_t random_direction();
    Control& marker(int player);
    void play(MediaDevice& device, const char* file);
    void stage_clear_opening();
    void stage_clear_end();

    const ArenaTraits& traits_;
    Module1& shared_;
    SpriteBank& bank_;
    ArenaState& s_;
    RandomSource& random_;
};

}  // namespace zor
