#include "arena/arena_traits.h"

#include <optional>

#include "media/art.h"

namespace zor {
namespace {

enum class On { Both, VersusOnly, TrialOnly };

// One row of the layout table: the versus column and every look both screens share, and the
// score trial's column where it differs.
struct ArenaRow {
    LayoutRow look;
    On on = On::Both;
    std::optional<Place> trial{};
    bool trial_unscaled = false;  // the score-trial ball shows its picture at its own size
    const char* trial_caption = nullptr;
};

PictureRef ball() {
    return art().ball_layout;
}
PictureRef walker() {
    return art().walker_layout;
}
PictureRef arrow() {
    return art().arrow;
}
PictureRef arrow_black() {
    return art().arrow_black;
}

const Font kScoreFont{"ＭＳ ゴシック", 11.25, true};
const Font kLevelFont{"ＭＳ ゴシック", 9.75, true};
const Font kChainFont{"ＤＨＰ平成明朝体W7", 18, true, true};
const Font kBannerFont{"ＤＦ特太ゴシック体", 36, true};

const ArenaRow kArenaRows[] = {
    {.look = {.name = "waku",
              .index = 0,
              .kind = ControlKind::Box,
              .place = {0, 840, 7095, 255},
              .back = RGB(192, 192, 255)}},
    {.look = {.name = "waku",
              .index = 1,
              .kind = ControlKind::Box,
              .place = {840, 240, 5415, 615},
              .back = RGB(255, 192, 192)},
     .trial = Place{360, 240, 5415, 615}},
    {.look = {.name = "Shape2",
              .kind = ControlKind::Shape,
              .place = {0, 0, 7095, 255},
              .filled = true,
              .fill = RGB(255, 255, 0),
              .border_width = 2}},
    {.look = {.name = "Shape3",
              .kind = ControlKind::Shape,
              .place = {0, 0, 3615, 255},
              .filled = true,
              .fill = RGB(0, 255, 0),
              .border_width = 2}},
    {.look = {.name = "jou",
              .index = 0,
              .kind = ControlKind::Label,
              .place = {0, 0, 2775, 495},
              .caption = "得点",
              .font = kScoreFont,
              .transparent = true},
     .trial = Place{0, 0, 5295, 495}},
    {.look = {.name = "jou",
              .index = 1,
              .kind = ControlKind::Label,
              .place = {2760, 0, 2535, 495},
              .caption = "得点",
              .font = kScoreFont,
              .transparent = true,
              .alignment = Alignment::Right},
     .on = On::VersusOnly},
    {.look = {.name = "level",
              .kind = ControlKind::Label,
              .place = {2400, 0, 2415, 255},
              .caption = "ＬＶ－",
              .font = kLevelFont,
              .fore = RGB(255, 255, 255),
              .back = RGB(0, 0, 128),
              .alignment = Alignment::Center,
              .border = true}},
    {.look = {.name = "Shape1",
              .kind = ControlKind::Shape,
              .place = {0, 4800, 7215, 375},
              .filled = true,
              .fill = RGB(128, 64, 0),
              .border_color = RGB(128, 64, 64)}},
    {.look = {.name = "YA2",
              .kind = ControlKind::Picture,
              .place = {7200, 3960, 255, 255},
              .picture = arrow,
              .stretch = true},
     .on = On::TrialOnly},
    {.look = {.name = "ya2",
              .index = 0,
              .kind = ControlKind::Picture,
              .place = {7680, 3840, 240, 240},
              .picture = arrow,
              .stretch = true},
     .on = On::VersusOnly},
    {.look = {.name = "ya2",
              .index = 1,
              .kind = ControlKind::Picture,
              .place = {7320, 3840, 240, 240},
              .picture = arrow_black,
              .stretch = true},
     .on = On::VersusOnly},
    {.look = {.name = "tama",
              .index = 0,
              .kind = ControlKind::Picture,
              .place = {1080, 1200, 600, 600},
              .picture = ball,
              .stretch = true},
     .trial = Place{1080, 1200, 480, 480},
     .trial_unscaled = true},
    {.look = {.name = "tama",
              .index = 1,
              .kind = ControlKind::Picture,
              .place = {5520, 1200, 600, 600},
              .picture = ball,
              .stretch = true},
     .on = On::VersusOnly},
    {.look = {.name = "YA",
              .kind = ControlKind::Picture,
              .place = {1200, 1080, 240, 240},
              .picture = arrow,
              .stretch = true},
     .trial = Place{1200, 1080, 255, 255}},
    {.look = {.name = "Chyo",
              .index = 0,
              .kind = ControlKind::Label,
              .place = {120, 1800, 2175, 495},
              .caption = "2ＨＩＴ！",
              .font = kChainFont,
              .fore = RGB(0, 128, 0),
              .transparent = true,
              .alignment = Alignment::Center}},
    {.look = {.name = "Chyo",
              .index = 1,
              .kind = ControlKind::Label,
              .place = {5040, 1800, 2175, 495},
              .caption = "2ＨＩＴ！",
              .font = kChainFont,
              .fore = RGB(128, 0, 0),
              .transparent = true,
              .alignment = Alignment::Center}},
    {.look = {.name = "NANORI",
              .kind = ControlKind::Label,
              .place = {1440, 1920, 4455, 855},
              .caption = "YOU WIN!!",
              .font = kBannerFont,
              .fore = RGB(128, 0, 0),
              .transparent = true,
              .alignment = Alignment::Center},
     .trial_caption = "THE END..."},
};

std::vector<LayoutRow> rows_for(bool versus) {
    std::vector<LayoutRow> rows;
    for (const ArenaRow& r : kArenaRows) {
        if (r.on == (versus ? On::TrialOnly : On::VersusOnly)) continue;
        LayoutRow row = r.look;
        if (!versus && r.trial) row.place = *r.trial;
        if (!versus && r.trial_unscaled) row.stretch = false;
        if (!versus && r.trial_caption) row.caption = r.trial_caption;
        rows.push_back(row);
    }
    // The six walkers stand side by side over the floor.
    for (int k = 0; k < 6; ++k)
        rows.push_back({.name = "hit",
                        .index = k,
                        .kind = ControlKind::Picture,
                        .place = {840.0f + 600.0f * k, 4200, versus ? 600.0f : 615.0f,
                                  versus ? 795.0f : 855.0f},
                        .picture = walker,
                        .stretch = true});
    return rows;
}

}  // namespace

const ArenaTraits& versus_traits() {
    static const std::vector<LayoutRow> rows = rows_for(true);
    static const ArenaTraits t{
        .name = "Form4",
        .versus = true,
        .players = 2,
        .window = {.caption = "対戦モード",
                   .client = {405, 855, 7185, 5145},
                   .back = RGB(255, 224, 192),
                   .close_box = false},
        .speed_limit = 20,
        .speed_fallback = 15,
        .trial_full_mark = 0,
        .balls = 0,
        .rows = rows,
    };
    return t;
}

const ArenaTraits& score_trial_traits() {
    static const std::vector<LayoutRow> rows = rows_for(false);
    static const ArenaTraits t{
        .name = "Form6",
        .versus = false,
        .players = 1,
        .window = {.caption = "一人でこつこつ",
                   .client = {570, 855, 7200, 5115},
                   .back = RGB(0, 192, 192),
                   .close_box = false},
        .speed_limit = 30,
        .speed_fallback = 25,
        .trial_full_mark = 600,
        .balls = 10,
        .rows = rows,
    };
    return t;
}

}  // namespace zor
