/*
 * Runs the title screen and prepares the settings that the other screens share. Form_Load() fills
 * Opti from defaults and the store, and the start button shows mode select and then unloads this
 * form.
 */
#include "screens/title_screen.h"

#include "media/art.h"
#include "module1/screen_names.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "platform/os/settings_store.h"
#include "records/settings.h"

namespace zor {
namespace {

PictureRef title_icon() {
    return title_art().title_icon;
}

constexpr FormLayout kWindow{.caption = "ゾルバトンＳＰ",
                             .client = {750, 855, 6300, 4785},
                             .close_box = true,
                             .icon = title_icon};

}  // namespace

const FormLayout& Form1::window() {
    return kWindow;
}

PictureRef Form1::title_picture() {
    return title_art().title;
}

Form1::Form1(Host& host, Module1& shared) : Form(host, kName), shared_(shared) {
    apply_layout(*this, kWindow);
    Command2.Click = [this] { Command2_Click(); };
}

void Form1::Form_Load() {
    // A host without a store (some platform tests) reads nothing, as a first start does.
    SettingsStore* store = host().services().store;
    if (store) LoadSettings(shared_, *store);
    shared_.NewLine = "\r\n";
    // The defaults go in ahead of the load below, so that saved values win over them. Without a
    // store they stand: a quota of 400, the middle choice in the options, and both sounds on.
    shared_.Opti[2] = 400;
    shared_.Opti[1] = 1;
    shared_.Opti[0] = 1;
    if (store) LoadSettings(shared_, *store);
}

void Form1::Command2_Click() {
    host().show(kModeSelectScreen);
    host().unload(*this);
}

}  // namespace zor
