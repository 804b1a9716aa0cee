// Writes one PNG with every picture of the game at scale 4 on the arenas' and the title
// screen's colours, each labelled, so the art can be reviewed in one place.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "media/art.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/sdl/draw/sdl_screenshot.h"

namespace zor {
namespace {

constexpr float kPx = 15;  // twips per pixel
constexpr int kZoom = 4;
constexpr int kColumns = 8;
// A cell is 150 pixels, or 2250 twips, so eight columns make 1200 pixels.
constexpr float kCell = 150 * kPx;
constexpr float kPanelTitle = 28 * kPx;

// The picture must not be null: the sheet dereferences it to get its size.
struct Entry {
    PictureRef picture;
    std::string label;
};

// Builds the whole sheet in its constructor: three coloured panels stacked downwards, each
// repeating every entry, then the title picture once below them. The form's size is set last, when
// the running top is known.
class Sheet final : public Form {
public:
    Sheet(Host& host, const std::vector<Entry>& entries) : Form(host, "ContactSheet") {
        Caption = "contact sheet";
        BackColor = RGB(128, 128, 128);
        const struct {
            const char* title;
            Color back, text;
        } panels[] = {{"対戦モード RGB(255,224,192)", RGB(255, 224, 192), RGB(0, 0, 0)},
                      {"一人でこつこつ RGB(0,192,192)", RGB(0, 192, 192), RGB(0, 0, 0)},
                      {"タイトル RGB(0,0,0)", RGB(0, 0, 0), RGB(255, 255, 255)}};
        // Rounds up so a part-filled row still gets its height: 25 entries give (25 + 7) / 8 = 4
        // rows, and a panel of 28 + 4 * 150 = 628 pixels.
        const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
        const float panel_height = kPanelTitle + rows * kCell;
        float top = 0;
        for (const auto& p : panels) {
            // The box sits on the form itself at the running top. Everything in it is placed from
            // the box's own corner, which is why the positions below leave top out.
            Control& box = make(ControlKind::Box, "panel", nullptr);
            box.Left = 0, box.Top = top, box.Width = kColumns * kCell, box.Height = panel_height;
            box.BackColor = p.back;
            Control& title = make(ControlKind::Label, "title", &box);
            title.Left = 8 * kPx, title.Top = 4 * kPx, title.Width = box.Width,
            title.Height = 24 * kPx;
            title.Caption = p.title;
            title.transparent = true;
            title.ForeColor = p.text;
            title.font = {"ＭＳ ゴシック", 12, true, false, false};
            for (size_t i = 0; i < entries.size(); ++i) {
                // Fills row by row: entry 10 lands in row 1, column 2, at x = 300 and y = 28 + 150
                // = 178 pixels.
                const size_t row = i / kColumns;
                const float x = (i % kColumns) * kCell, y = kPanelTitle + row * kCell;
                const Picture& pic = *entries[i].picture;
                Control& image = make(ControlKind::Picture, "image", &box);
                // The 11 pixels centre a picture 32 pixels wide: enlarged it takes 128, leaving 11
                // on either side of the 150. The label starts at 130, just below it.
                image.Left = x + 11 * kPx, image.Top = y;
                image.Width = pic.width * kZoom * kPx, image.Height = pic.height * kZoom * kPx;
                image.picture = entries[i].picture;
                image.stretch = true;
                Control& label = make(ControlKind::Label, "label", &box);
                label.Left = x, label.Top = y + 130 * kPx, label.Width = kCell,
                label.Height = 18 * kPx;
                label.Caption = entries[i].label;
                label.alignment = Alignment::Center;
                label.transparent = true;
                label.ForeColor = p.text;
                label.font = {"ＭＳ ゴシック", 9, false, false, false};
            }
            top += panel_height;
        }
        // By now top has passed all three panels, so the title picture starts right under the last
        // one.
        const Picture& t = *title_art().title;
        Control& title = make(ControlKind::Picture, "Image1", nullptr);
        title.Left = 0, title.Top = top, title.Width = t.width * kZoom * kPx;
        title.Height = t.height * kZoom * kPx;
        title.picture = title_art().title;
        title.stretch = true;
        // The title picture may be wider than the eight columns, so the larger width wins and
        // neither is cut off.
        ScaleWidth = std::max(kColumns * kCell, title.Width);
        ScaleHeight = top + title.Height;
    }

private:
    // Creates a control inside the given parent, or directly on the form when parent is null, and
    // keeps ownership of it.
    Control& make(ControlKind kind, const std::string& name, Control* parent) {
        parts_.push_back(parent ? std::make_unique<Control>(parent, kind, name)
                                : std::make_unique<Control>(*this, kind, name));
        // The reference stays valid while parts_ grows, because the vector moves the pointers and
        // not the controls. The constructor relies on this: it goes on using box after many more
        // calls.
        return *parts_.back();
    }
    std::vector<std::unique_ptr<Control>> parts_;
};

}  // namespace
}  // namespace zor

int main(int argc, char** argv) {
    using namespace zor;
    const std::string out = argc > 1 ? argv[1] : "contact-sheet.png";
    const Art& a = art();
    std::vector<Entry> entries;
    // Pictures are labelled with their own names here; the arrows below get written labels that
    // tell the 32 and 16 sizes apart.
    for (int n = 0; n <= 16; ++n) entries.push_back({a.kao[n], a.kao[n]->name});
    for (int n = 0; n <= 3; ++n) entries.push_back({a.tam[n], a.tam[n]->name});
    entries.push_back({a.arrow, "YA 32"});
    entries.push_back({a.arrow->small, "YA 16"});
    entries.push_back({a.arrow_black, "ya2(1) 32"});
    entries.push_back({a.arrow_black->small, "ya2(1) 16"});

    // Order matters: locals are destroyed in reverse, so the clock and media outlive the host and
    // the sheet that are built on them.
    ManualClock clock;
    HeadlessMediaEngine media(clock);
    Services s;
    s.clock = &clock;
    s.media = &media;
    Host host(s);
    Sheet sheet(host, entries);
    std::string error;
    if (!save_form_png(sheet, out, 1, error)) {
        std::cerr << "contact_sheet: " << error << "\n";
        return 1;
    }
    return 0;
}
