// Shows and unloads forms in the order handlers ask, runs their timers and events, and ends
// the program on request. The core step drives it; forms reach the platform's services through it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/formats/language.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/port_settings.h"
#include "platform/forms/window_layout.h"
#include "platform/os/clock.h"
#include "platform/os/date_time.h"

namespace zor {

class MediaEngine;
class SettingsStore;
class Timer;

struct Services {
    Clock* clock = nullptr;
    MediaEngine* media = nullptr;
    SettingsStore* store = nullptr;
    std::function<uint64_t()> random_seed;
    std::function<DateTime()> now;
    std::string program_folder;  // where the media files lie
    // Where the settings are kept, in the player's words and language; none: the settings
    // file's path.
    std::function<std::string(Language)> store_place;
    int64_t shortest_timer_period_us = 15625;
    Language language = Language::Japanese;  // of what the port adds, unless the player chose
};

class Host {
public:
    using Factory = std::function<std::unique_ptr<Form>(Host&)>;

    explicit Host(Services services);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const Services& services() const { return services_; }
    Clock& clock() const { return *services_.clock; }

    // `client`: the screen's client area at scale 1, in pixels, as its layout declares it; none
    // for a screen the window need not be fitted to.
    void register_form(const std::string& name, Factory factory, Size client = {});
    std::vector<std::string> registered_forms() const;

    // For handlers. A form is created and its Form_Load run when it is first loaded or shown.
    Form& show(const std::string& name);
    Form& load(const std::string& name);
    void unload(Form& form);
    // Ends the program: the running handler returns as it would, and no handler runs after it.
    void end_program();
    // Shows a modal message box and returns at once; the handler ends there, and then(answer)
    // runs the rest of it when the answer comes. Until then no timer runs and the screens get
    // no input: the backend serves the box. Without a title it takes the active screen's caption.
    void MsgBox(const std::string& text, MessageBoxButtons buttons, MessageBoxIcon icon,
                std::function<void(MessageBoxAnswer)> then = {}, const std::string& title = {});
    // The screen F1 opens over any other (the application names it; none: F1 does nothing).
    void set_help_form(const std::string& name) { help_form_ = name; }
    // The port's settings screen, which F2 opens over any other as F1 does the help.
    void set_settings_form(const std::string& name) { settings_form_ = name; }
    void open_settings();
    bool settings_open() const { return !settings_form_.empty() && find_loaded(settings_form_); }
    // The port's settings as they stand; after a change, port_settings_changed() applies them
    // (volumes to the media, the texts of the port's screens) and keeps them.
    PortSettings& port_settings() { return port_; }
    const PortSettings& port_settings() const { return port_; }
    void port_settings_changed();
    // The language of the port's texts: the player's choice, else the locale's.
    Language language() const { return port_.language.value_or(services_.language); }
    // The largest client area of the registered screens but the help, which the window's one
    // scale is fitted to.
    Size largest_screen() const;
    // The active screen's button that cancels or goes back.
    Control* cancel_control() const;

    // For backends: each entry point runs one handler to its end.
    void start(const std::string& first_form);
    void key_down(int key_code, int shift);
    // True when the active screen took the pad button itself.
    bool pad_button(int button);
    void click(Control& control);
    void mouse_down(float x_twips, float y_twips);
    void mouse_up(float x_twips, float y_twips);
    // The control a held mouse button went down on, and whether releasing it at x, y presses it.
    const Control* mouse_target() const { return mouse_target_; }
    bool mouse_would_press(float x_twips, float y_twips) const;
    void close_request();
    // Runs the timer due first, if one is due by t_us, a clock moved by hand going to its due
    // time first. The loop over them is the core step's.
    bool run_next_timer(int64_t t_us);
    // The same up to the clock's now.
    bool run_one_due_timer() { return run_next_timer(clock().now_us()); }
    std::optional<int64_t> next_due_us() const;
    // The box waiting for its answer, if any; the backend answers it once.
    const MessageBoxRequest* pending_message_box() const;
    void answer_message_box(MessageBoxAnswer answer);

    bool ended() const { return ended_; }
    Form* active_form() const;
    std::vector<Form*> loaded_forms() const;
    Form* find_loaded(const std::string& name) const;
    bool is_loaded(uint64_t serial) const;
    // Texts of the message boxes shown, oldest first, until taken.
    std::vector<std::string> take_messages();

private:
    struct Entry {
        std::unique_ptr<Form> form;
        bool visible = false;
        uint64_t shown = 0;
    };
    template <class F>
    void dispatch(F&& handler);
    Entry* entry_of(const Form& form);
    Timer* next_timer() const;
    void press(Control& control);
    void open_over(const std::string& name, Form& below);
    bool overlay(const std::string& name) const;
    void resume_after_help();
    void apply_volumes();

    Services services_;
    std::map<std::string, Factory> factories_;
    std::vector<Entry> forms_;                     // load order
    std::vector<std::unique_ptr<Form>> unloaded_;  // freed once the running handler returns
    std::vector<std::string> messages_;
    std::optional<MessageBoxRequest> box_;
    std::function<void(MessageBoxAnswer)> box_then_;
    std::string help_form_;
    std::string settings_form_;
    PortSettings port_;
    std::map<std::string, Size> clients_;
    Form* paused_ = nullptr;  // covered by the help since paused_since_us_; its timers wait
    int64_t paused_since_us_ = 0;
    Control* mouse_target_ = nullptr;
    Form* mouse_form_ = nullptr;
    uint64_t show_counter_ = 0;
    int depth_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace zor
