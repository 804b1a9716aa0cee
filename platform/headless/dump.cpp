/*
 * Builds the JSON snapshot of a run in one pass over a single writer. Values come from the host,
 * its active form, the application and the media engine, and the order of the calls is the order
 * of the keys. Only the active form's timers and controls are written; the other loaded forms
 * appear by name. Taking a dump changes state, since it drains the pending messages and cues, so
 * two dumps in a row differ even when the program did nothing between them.
 */
#include "platform/headless/dump.h"

#include "platform/formats/json_writer.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/control_properties.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/timer.h"
#include "platform/headless/headless_media.h"

namespace zor {
namespace {

void write_control(JsonWriter& j, const Control& c) {
    j.key(c.full_name()).begin_object();
    write_control_properties(j, c);
    j.end_object();
}

// Shown while the settings screen is open or once they differ from the defaults, so that a
// run that never touches them dumps as it always did.
void write_port_settings(JsonWriter& j, const Host& host, const HeadlessMediaEngine& media) {
    const PortSettings& p = host.port_settings();
    if (p == PortSettings{} && !host.settings_open()) return;
    j.key("port_settings").begin_object();
    j.key("tune_volume").value(int32_t{media.tune_volume()});
    j.key("effects_volume").value(int32_t{media.effects_volume()});
    j.key("scale").value(int32_t{p.scale});
    j.key("fullscreen").value(p.fullscreen);
    // The language in effect; language_chosen below tells whether it came from a stored choice.
    j.key("language").value(host.language() == Language::English ? "en" : "ja");
    j.key("language_chosen").value(p.language.has_value());
    j.key("keys").begin_array();
    for (const int key : p.keys) j.value(int32_t{key});
    j.end_array();
    j.key("pad").begin_array();
    for (const int button : p.pad) j.value(int32_t{button});
    j.end_array();
    j.end_object();
}

}  // namespace

std::string dump(Host& host, const Application& app, HeadlessMediaEngine& media, double t_ms) {
    JsonWriter j;
    j.begin_object();
    j.key("t").value(t_ms);
    Form* active = host.active_form();
    j.key("screen");
    if (active)
        j.value(active->name());
    else
        j.null();
    j.key("loaded").begin_array();
    for (Form* f : host.loaded_forms()) j.value(f->name());
    j.end_array();
    j.key("form");
    if (active) {
        j.begin_object();
        j.key("Caption").value(active->Caption);
        j.key("Left").value(active->Left).key("Top").value(active->Top);
        j.key("Width").value(active->ScaleWidth).key("Height").value(active->ScaleHeight);
        j.key("focus");
        if (const Control* f = active->focused())
            j.value(f->full_name());
        else
            j.null();
        j.end_object();
    } else {
        // Without an active form the key stays and holds null, as screen does.
        j.null();
    }
    // Called with the top-level object still open, so what the application writes lands between
    // form and timers; it has to close whatever it opens.
    app.dump_state(j);
    j.key("timers").begin_object();
    // With no active form the object is still written, but empty, so a reader finds the key either
    // way.
    if (active)
        for (Timer* t : active->timers())
            j.key(t->name())
                .begin_object()
                .key("Enabled")
                .value(t->Enabled())
                .key("Interval")
                .value(int32_t{t->Interval()})
                .end_object();
    j.end_object();
    j.key("controls").begin_object();
    if (active)
        for (Control* c : active->controls()) write_control(j, *c);
    j.end_object();
    j.key("messages").begin_array();
    for (const std::string& m : host.take_messages()) j.value(m);
    j.end_array();
    j.key("cues").begin_array();
    // Draining the engine here means a cue shows up in one dump only.
    for (const Cue& c : media.take_cues())
        j.begin_object().key("device").value(c.device).key("file").value(c.file).end_object();
    j.end_array();
    write_port_settings(j, host, media);
    j.end_object();
    return j.str();
}

}  // namespace zor
