// A screen: its window properties, its controls as members, its event handlers as methods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/picture.h"

namespace zor {

class Host;
class Timer;
class MediaDevice;

struct DrawnLine {
    float x1, y1, x2, y2;  // twips on the client area
    Color color;
};

class Form {
public:
    // The window frame of a fixed single-border window, each side.
    static constexpr float kFrameTwips = 45;

    Form(Host& host, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    virtual void Form_Load() {}
    virtual void Form_KeyDown(int key_code, int shift) {
        (void)key_code;
        (void)shift;
    }
    // The timer whose runs the headless driver's "ticks" counts; none on most screens.
    virtual const Timer* frame_timer() const { return nullptr; }
    // The button that cancels or goes back, as a pad's B button presses it; none on most.
    virtual Control* cancel_control() { return nullptr; }
    // Whether the screen's timers wait while the help covers it, so that it goes on from the
    // same tick when the help closes.
    virtual bool waits_under_help() const { return false; }
    // Whether keys reach it as the player chose them for the arena's actions.
    virtual bool takes_arena_keys() const { return false; }
    // A pad button, before the step makes it a key; true: taken here, no key follows.
    virtual bool Form_PadButton(int button) {
        (void)button;
        return false;
    }
    // The port's settings changed (its texts' language among them).
    virtual void port_settings_changed() {}

    Host& host() const { return host_; }
    // Unique over the run: tells a reloaded screen from the one that was unloaded.
    uint64_t serial() const { return serial_; }
    const std::string& name() const { return name_; }

    // The outer width of the window, which the game logic reads as the screen's Width.
    float Width() const { return ScaleWidth + 2 * kFrameTwips; }

    // Persistent drawing surface.
    void Line(float x1, float y1, float x2, float y2, Color color);
    void Cls();
    const std::vector<DrawnLine>& drawing() const { return lines_; }

    const std::vector<Control*>& controls() const { return controls_; }
    const std::vector<Timer*>& timers() const { return timers_; }
    const std::vector<MediaDevice*>& media_devices() const { return media_; }
    Control* find_control(const std::string& full_name) const;
    Timer* find_timer(const std::string& name) const;

    // Keyboard focus among the controls that take it, in stacking order.
    Control* focused() const { return focused_; }
    void set_focus(Control* c);
    void move_focus(bool backwards);

    std::string Caption;
    float Left = 0, Top = 0;                // window place on the desktop, twips
    float ScaleWidth = 0, ScaleHeight = 0;  // client area, twips
    Color BackColor = RGB(192, 192, 192);
    bool close_box = true;
    bool KeyPreview = true;
    PictureRef icon;

    // Registration by the members' constructors.
    void add(Control* c) { controls_.push_back(c); }
    void add(Timer* t) { timers_.push_back(t); }
    void add(MediaDevice* m) { media_.push_back(m); }

private:
    Host& host_;
    std::string name_;
    std::vector<Control*> controls_;  // back to front
    std::vector<Timer*> timers_;
    std::vector<MediaDevice*> media_;
    std::vector<DrawnLine> lines_;
    Control* focused_ = nullptr;
    uint64_t serial_;
};

}  // namespace zor
