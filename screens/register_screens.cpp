/*
 * Gives the host a factory for each front-end screen, under the name that the screens pass to
 * show.
 */
#include "screens/register_screens.h"

#include <memory>

#include "platform/forms/host.h"
#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/mode_select_screen.h"
#include "screens/options_screen.h"
#include "screens/title_screen.h"

namespace zor {

void register_front_end(Host& host, Module1& shared, SpriteBank& bank) {
    // The factories hold references to shared and, for Form2, the bank, so both must live as long
    // as the host can still build a form.
    host.register_form("Form1", [&shared](Host& h) { return std::make_unique<Form1>(h, shared); });
    host.register_form(
        "Form2", [&shared, &bank](Host& h) { return std::make_unique<Form2>(h, shared, bank); });
    host.register_form("Form3", [&shared](Host& h) { return std::make_unique<Form3>(h, shared); });
    host.register_form("Form7", [&shared](Host& h) { return std::make_unique<Form7>(h, shared); });
    host.register_form(kHelpForm, [](Host& h) { return std::make_unique<HelpForm>(h); });
}

}  // namespace zor
