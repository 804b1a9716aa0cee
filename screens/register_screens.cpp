/*
 * Tells the host about the screens outside the arena. Each gets a name, a function that builds the
 * form on request, and a client size taken from its static window(), so the size is known without
 * building the form.
 */
#include "screens/register_screens.h"

#include <memory>

#include "platform/forms/host.h"
#include "platform/forms/layout.h"
#include "screens/help_screen.h"
#include "screens/high_score_screen.h"
#include "screens/mode_select_screen.h"
#include "screens/options_screen.h"
#include "screens/port_settings_screen.h"
#include "screens/title_screen.h"

namespace zor {

// The builders hold shared and bank by reference, so both must live as long as the host may build
// a form.
void register_front_end(Host& host, Module1& shared, SpriteBank& bank) {
    host.register_form(
        Form1::kName, [&shared](Host& h) { return std::make_unique<Form1>(h, shared); },
        client_size(Form1::window()));
    host.register_form(
        Form2::kName,
        [&shared, &bank](Host& h) { return std::make_unique<Form2>(h, shared, bank); },
        client_size(Form2::window()));
    host.register_form(
        Form3::kName, [&shared](Host& h) { return std::make_unique<Form3>(h, shared); },
        client_size(Form3::window()));
    host.register_form(
        Form7::kName, [&shared](Host& h) { return std::make_unique<Form7>(h, shared); },
        client_size(Form7::window()));
    host.register_form(
        HelpForm::kName, [](Host& h) { return std::make_unique<HelpForm>(h); },
        client_size(HelpForm::window()));
    // Marks a form already registered above as the help; the settings form is marked likewise
    // below.
    host.set_help_form(HelpForm::kName);
    host.register_form(
        PortSettingsForm::kName, [](Host& h) { return std::make_unique<PortSettingsForm>(h); },
        client_size(PortSettingsForm::window()));
    host.set_settings_form(PortSettingsForm::kName);
}

}  // namespace zor
