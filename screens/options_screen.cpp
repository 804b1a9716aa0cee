/*
 * Lets the player edit the quota and the two sound switches held in the shared Opti array.
 * Form_Load() copies Opti into the controls, and only a click on ＯＫ copies them back. Both buttons
 * then return to the mode select screen.
 */
#include "screens/options_screen.h"

#include "module1/screen_names.h"
#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "platform/forms/numbers.h"

namespace zor {
namespace {

constexpr FormLayout kWindow{
    .caption = "オプション", .client = {750, 1035, 4830, 3255}, .close_box = false};

}  // namespace

const FormLayout& Form3::window() {
    return kWindow;
}

Form3::Form3(Host& host, Module1& shared) : Form(host, kName), shared_(shared) {
    apply_layout(*this, kWindow);
    iii.on_click([this](int Index) { iii_Click(Index); });
}

void Form3::Form_Load() {
    // 400 gives 1. Halves go to the even neighbour: 300 gives 0.5 and so 0, 700 gives 2.5 and so
    // 2.
    const int32_t k = round_half_even(shared_.Opti[2] / 200.0 - 1);
    // The store's quota is kept within 100 to 700, so k always names one of the three.
    if (opt1.has(k)) {
        // The layout starts with opt1[1] set, so all are cleared before one is chosen.
        for (auto& other : opt1) other->Value = 0;
        opt1[k].Value = 1;
    }
    OPT3.Value = shared_.Opti[0];
    OPT4.Value = shared_.Opti[1];
}

void Form3::iii_Click(int Index) {
    if (Index == 0) {
        for (int i = 0; i <= 2; ++i)
            if (opt1[i].Value) shared_.Opti[2] = 200 * (i + 1);
        shared_.Opti[0] = OPT3.Value;
        shared_.Opti[1] = OPT4.Value;
    }
    host().show(kModeSelectScreen);
    host().unload(*this);
}

}  // namespace zor
