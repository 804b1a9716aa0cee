/*
 * Sets an arena screen up, takes its keys and runs its frame tick. Form_Load resets the scores and
 * the match state, which live outside the screen, and seeds the random source before the walkers
 * start. From then on Timer1_Timer moves the balls, then the walkers, and refreshes the
 * scoreboard, while Timer3_Timer slides the chain labels on its own beat. An arrow key moves
 * nothing itself: it leaves a code in s_.command[0].
 */
#include "arena/arena_screen.h"

#include "media/art.h"
#include "media/sound_player.h"
#include "media/sprite_bank.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/forms/numbers.h"
#include "platform/os/paths.h"

namespace zor {

ArenaScreen::ArenaScreen(Host& host, const ArenaTraits& traits, Module1& shared, SpriteBank& bank,
                         ArenaState& state, RandomSource& random)
    : Form(host, traits.name),
      traits_(traits),
      shared_(shared),
      bank_(bank),
      s_(state),
      random_(random) {
    apply_layout(*this, traits_.window);
}

PictureRef ArenaScreen::ball_art() {
    return art().ball_layout;
}
PictureRef ArenaScreen::walker_art() {
    return art().walker_layout;
}
PictureRef ArenaScreen::arrow_art() {
    return art().arrow;
}
PictureRef ArenaScreen::black_arrow_art() {
    return art().arrow_black;
}

void ArenaScreen::Form_KeyDown(int key_code, int) {
    // Always player 0's slot: in watch mode too, and while the frame tick stands still.
    switch (key_code) {
        case kKeyLeft:
            s_.command[0] = "1";
            break;
        case kKeyRight:
            s_.command[0] = "2";
            break;
        case kKeyDown:
            s_.command[0] = "3";
            break;
        case kKeyE:
            host().end_program();
        default:
            break;
    }
}

void ArenaScreen::Form_Load() {
    // Opened here, so that no frame tick waits for a file.
    for (const char* file : {"music1.mid", "snd.wav", "boo.wav"})
        host().services().media->preload(join_path(host().services().program_folder, file));

    if (!traits_.versus) s_.ballsLeft = traits_.balls;
    // Out of sight: the banner is 855 high, so its lower edge is at -145.
    NANORI.Top = -1000;
    s_.bannerVy = 1000;
    // Half the track, to match bar[0], which starts at half of bar[1].
    Shape3.Width = single(Shape2.Width / 2.0);
    s_.bar[1] = traits_.versus ? shared_.Opti[2] : traits_.trial_full_mark;
    s_.bar[0] = round_half_even(s_.bar[1] / 2.0);
    random_.seed(host().services().random_seed());
    // Part of what a seed means: another count here would shift each later draw, and old seeds
    // would play differently.
    for (int i = 0; i < 101; ++i) random_.next();
    for (int p = 0; p <= 1; ++p) {
        s_.ballVx[p] = 0;
        s_.ballVy[p] = 0;
        shared_.Score[p] = 0;
        Chyo[p].Left = -9990;
    }
    s_.speed = 1;
    s_.clearStep = 10;
    for (int k = 0; k <= 5; ++k) start_walker(k);
    s_.chainLabelSpeed = 400;
    UpdateScoreboard();
}

void ArenaScreen::Timer1_Timer() {
    MoveBalls();
    MoveWalkers();
    UpdateScoreboard();  // may stop this timer; the rest of the tick still runs
    // Starts the tune again once it has ended, but only while Opti[0] is 1.
    if (MMControl1.Mode() != kModePlaying && shared_.Opti[0] == 1) play(MMControl1, "music1.mid");
    // After MoveBalls, so that the arrow sits over the ball's new place.
    YA.Top = single(double{tama[0].Top} - 120);
    YA.Left = single(double{tama[0].Left} + 50);
}

void ArenaScreen::Timer3_Timer() {
    SlideChainLabels();
}

// Each screen has only one of the two, so code for both must come through here; the score trial
// ignores `player`.
Control& ArenaScreen::marker(int player) {
    return traits_.versus ? ya2[player] : *YA2;
}

void ArenaScreen::play(MediaDevice& device, const char* file) {
    PlayCue(device, host().services().program_folder, file);
}

}  // namespace zor
