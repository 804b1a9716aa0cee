/*
 * Checks the built-in pictures, the bank that hands them out by number, and the sound player. The
 * picture tests compare pixels taken straight from art(). The bank test then shows that a lookup
 * gives those same objects, not copies. The sound tests start a small form with two media devices
 * on a test host, send cues through PlayCue, and read back either the recorded device commands or
 * the device's mode after moving the time on with advance_ms.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "media/art.h"
#include "media/sound_player.h"
#include "media/sprite_bank.h"
#include "platform/forms/form.h"
#include "platform/forms/media_device.h"
#include "tests/support/fixtures.h"

namespace zor {
namespace {

// Names are left out, so two pictures under different names still count as the same.
bool same_pixels(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.argb == b.argb;
}

bool mirror_of(const Picture& a, const Picture& b) {
    // Sizes come first: the loop below takes b's coordinates from a's width and height.
    if (a.width != b.width || a.height != b.height) return false;
    // Column x is held against column width - 1 - x: at 32 wide, column 0 against 31 and column 15
    // against 16.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.pixel(x, y) != b.pixel(a.width - 1 - x, y)) return false;
    return true;
}

TEST(SpriteArt, IdentitiesAndMirrorsHoldExactly) {
    const Art& a = art();
    // The relations chain: kao[7] equals kao[5], which mirrors kao[0], so kao[7] is also a mirror
    // of kao[0].
    EXPECT_TRUE(same_pixels(*a.kao[2], *a.kao[0]));
    EXPECT_TRUE(same_pixels(*a.kao[7], *a.kao[5]));
    EXPECT_TRUE(mirror_of(*a.kao[4], *a.kao[1]));
    EXPECT_TRUE(mirror_of(*a.kao[5], *a.kao[0]));
    EXPECT_TRUE(mirror_of(*a.kao[6], *a.kao[3]));
    EXPECT_TRUE(mirror_of(*a.tam[2], *a.tam[0]));
    EXPECT_TRUE(same_pixels(*a.walker_layout, *a.kao[3]));
    EXPECT_TRUE(same_pixels(*a.ball_layout, *a.tam[1]));
    EXPECT_TRUE(same_pixels(*title_art().title_icon, *a.kao[11]));
    EXPECT_TRUE(same_pixels(*a.highscore_icon, *a.tam[1]));
    // The strides really differ from the standing frame and from each other.
    EXPECT_FALSE(same_pixels(*a.kao[1], *a.kao[0]));
    EXPECT_FALSE(same_pixels(*a.kao[3], *a.kao[1]));
    EXPECT_FALSE(mirror_of(*a.kao[0], *a.kao[0]));  // a side view is not symmetric
}

// The top byte is the alpha, so kBlack and kTransparent differ in that byte alone.
constexpr uint32_t kBlack = 0xFF000000, kDarkRed = 0xFF800000, kRed = 0xFFFF0000,
                   kYellow = 0xFFFFFF00, kMagenta = 0xFFFF00FF, kPurple = 0xFF800080,
                   kWhite = 0xFFFFFFFF, kTransparent = 0;

TEST(SpriteArt, BankPicturesKeepToTheirSizeAndColours) {
    const Art& a = art();
    // A set lists what a picture may use, not what it must: an unused colour passes, a colour
    // outside the set fails.
    const std::set<uint32_t> walk{kBlack, kYellow, kMagenta, kPurple};
    const std::set<uint32_t> crushed{kBlack, kYellow, kMagenta, kRed};
    const std::set<uint32_t> crushed_last{kBlack, kYellow, kMagenta, kRed, kWhite};
    const std::set<uint32_t> changing{kBlack, kRed, kWhite};
    const std::set<uint32_t> broken{kBlack, kWhite};
    const std::set<uint32_t> ball{kBlack, kDarkRed, kRed};
    // A run of `count` neighbouring pictures from `first` on: {&a.kao[8], 3} covers kao[8], kao[9]
    // and kao[10].
    struct Group {
        const PictureRef* first;
        int count;
        const std::set<uint32_t>* colours;
    } groups[] = {{&a.kao[0], 8, &walk},          {&a.kao[8], 3, &crushed},
                  {&a.kao[11], 1, &crushed_last}, {&a.kao[12], 3, &changing},
                  {&a.kao[15], 2, &broken},       {&a.tam[0], 4, &ball}};
    for (const Group& g : groups) {
        for (int i = 0; i < g.count; ++i) {
            const Picture& p = *g.first[i];
            SCOPED_TRACE(p.name);
            EXPECT_EQ(p.width, 32);
            EXPECT_EQ(p.height, 32);
            std::set<uint32_t> used;
            for (uint32_t px : p.argb) used.insert(px);
            // At least one pixel must be fully clear. That value is then taken out because the
            // sets hold only opaque colours, so a half-clear pixel would fail below.
            EXPECT_TRUE(used.count(kTransparent)) << "one-bit transparency";
            used.erase(kTransparent);
            for (uint32_t c : used) EXPECT_TRUE(g.colours->count(c)) << std::hex << c;
        }
    }
    // These two slots exist but hold no picture, which is why the groups above stop at kao[16].
    EXPECT_FALSE(a.kao[17]);
    EXPECT_FALSE(a.kao[18]);
    EXPECT_EQ(title_art().title->width, 295);
    EXPECT_EQ(title_art().title->height, 182);
    ASSERT_TRUE(a.arrow->small);
    EXPECT_EQ(a.arrow->small->width, 16);
}

TEST(SpriteArt, WalkersStandOnTheBottomRow) {
    const Art& a = art();
    // Frames 2, 4, 5, 6 and 7 are left out because each equals or mirrors a listed one, and
    // mirroring left to right keeps the bottom row's pixels in that row.
    for (int n : {0, 1, 3, 8, 9, 10, 11, 12, 13, 14, 16}) {
        bool foot = false;
        for (int x = 0; x < 32; ++x) foot |= a.kao[n]->pixel(x, 31) != kTransparent;
        EXPECT_TRUE(foot) << n;
    }
}

TEST(SpriteBankLife, CreatedOnLookupReleasedByUnloadPicturesOutliveIt) {
    SpriteBank bank;
    EXPECT_FALSE(bank.loaded());
    PictureRef shown = bank.kao(8);
    EXPECT_TRUE(bank.loaded());
    EXPECT_EQ(shown->name, "kao(8)");
    // A lookup shares the start-up picture: nothing is decoded or copied.
    EXPECT_EQ(shown.get(), art().kao[8].get());
    EXPECT_EQ(bank.tam(2)->name, "tam(2)");
    // An empty slot gives a null reference, unlike a number out of range, which throws (below).
    EXPECT_FALSE(bank.kao(17));

    bank.unload();
    EXPECT_FALSE(bank.loaded());
    EXPECT_EQ(shown->width, 32);  // a sprite still showing it keeps it
    EXPECT_TRUE(same_pixels(*bank.kao(8), *shown));
    EXPECT_TRUE(bank.loaded());
    EXPECT_THROW(bank.kao(19), std::out_of_range);
    EXPECT_THROW(bank.tam(-1), std::out_of_range);
}

// The names given to the devices are the ones the recorded commands and cues carry.
class Speaker final : public Form {
public:
    explicit Speaker(Host& h)
        : Form(h, "Speaker"), MMControl1(*this, "MMControl1"), MMControl2(*this, "MMControl2") {}
    MediaDevice MMControl1, MMControl2;
};

class SoundPlayerTest : public ::testing::Test, public testing::HostFixture {
protected:
    void SetUp() override {
        define<Speaker>("Speaker");
        // The form must be defined before it can be started by name. Speaker is the only form
        // defined here, which is what makes the static_cast valid.
        host.start("Speaker");
        form = static_cast<Speaker*>(host.active_form());
    }
    Speaker* form = nullptr;
};

TEST_F(SoundPlayerTest, ACueClosesOpensRewindsAndPlaysInThatOrder) {
    PlayCue(form->MMControl2, "/games/zor", "snd.wav");
    const std::vector<std::string> expected{"MMControl2 Close",
                                            "MMControl2 Open /games/zor/snd.wav", "MMControl2 Prev",
                                            "MMControl2 Play"};
    EXPECT_EQ(media.commands(), expected);
    EXPECT_EQ(form->MMControl2.FileName(), "/games/zor/snd.wav");
    // The command holds the full path, but the cue gives the file name alone.
    const auto cues = media.take_cues();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].device, "MMControl2");
    EXPECT_EQ(cues[0].file, "snd.wav");
}

TEST_F(SoundPlayerTest, TheTunePlaysForItsLengthThenReportsNotPlaying) {
    PlayCue(form->MMControl1, ZOR_MEDIA_DIR, "music1.mid");
    EXPECT_EQ(form->MMControl1.Mode(), kModePlaying);
    advance_ms(30'000);
    EXPECT_EQ(form->MMControl1.Mode(), kModePlaying);  // the tune lasts at least 30 s
    // 630 s have now passed since the cue, so the tune must last between 30 s and 630 s.
    advance_ms(600'000);
    EXPECT_EQ(form->MMControl1.Mode(), kModeStopped);
    PlayCue(form->MMControl1, ZOR_MEDIA_DIR, "music1.mid");  // and starts again from its start
    EXPECT_EQ(form->MMControl1.Mode(), kModePlaying);
}

TEST_F(SoundPlayerTest, ANewCueCutsTheOldOneAndEffectsNeverCutTheTune) {
    PlayCue(form->MMControl1, ZOR_MEDIA_DIR, "music1.mid");
    PlayCue(form->MMControl2, ZOR_MEDIA_DIR, "boo.wav");
    advance_ms(100);
    PlayCue(form->MMControl2, ZOR_MEDIA_DIR, "snd.wav");  // boo is cut: snd plays from 0
    EXPECT_EQ(form->MMControl2.Mode(), kModePlaying);
    // 500 ms after boo began, the device must have stopped. Had boo played on, the mode would
    // still be playing. The tune, on its own device, is untouched.
    advance_ms(400);  // snd.wav is a fraction of a second; boo.wav would still play
    EXPECT_EQ(form->MMControl2.Mode(), kModeStopped);
    EXPECT_EQ(form->MMControl1.Mode(), kModePlaying);
}

TEST_F(SoundPlayerTest, AMissingFileNeverPlays) {
    PlayCue(form->MMControl2, ZOR_MEDIA_DIR, "no-such-file.wav");
    // The mode is not open, rather than stopped: the play that follows a failed open starts
    // nothing.
    EXPECT_EQ(form->MMControl2.Mode(), kModeNotOpen);
}

}  // namespace
}  // namespace zor
