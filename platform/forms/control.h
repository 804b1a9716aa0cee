// A control is plain data: the game logic reads and writes it, the renderer draws it.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/color.h"
#include "platform/forms/picture.h"

namespace zor {

class Form;
struct LayoutRow;

enum class ControlKind { Picture, Label, Shape, Box, Button, OptionButton, CheckBox, TextBox };

enum class Alignment { Left, Right, Center };

struct Font {
    std::string name = "ＭＳ Ｐゴシック";
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct Control {
    Control(Form& owner, ControlKind kind, std::string name, int index = -1);
    Control(Control* parent, ControlKind kind, std::string name, int index = -1);
    // Kind, index and properties from the row; the row's own name is not read.
    Control(Form& owner, std::string name, const LayoutRow& row);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // "tama(0)" for a member of a control array, else the plain name.
    std::string full_name() const;
    bool takes_focus() const;
    // Visible and enabled, and so is every box it sits in: it can be clicked or focused.
    bool usable() const;

    Form& owner;
    Control* parent = nullptr;  // the box this control sits in; its place is relative to it
    ControlKind kind;
    std::string name;
    int index;

    float Left = 0, Top = 0, Width = 0, Height = 0;  // twips
    bool Visible = true;
    bool Enabled = true;
    bool TabStop = true;  // Tab and the focus at load pass over it when false

    std::string Caption;  // also the text box's Text; lines break at carriage return + line feed
    Font font;
    Color ForeColor = RGB(0, 0, 0);
    Color BackColor = RGB(192, 192, 192);
    bool transparent = false;  // label background not painted
    Alignment alignment = Alignment::Left;
    bool border = false;  // single border on a label or a box

    PictureRef picture;
    bool stretch = false;  // picture scaled to the control; else drawn at its own size

    Color FillColor = RGB(0, 0, 0);
    bool filled = false;  // shape: solid fill, else transparent
    Color BorderColor = RGB(0, 0, 0);
    int BorderWidth = 1;  // pixels

    int Value = 0;         // option button: 1 selected; check box: 0 clear, 1 ticked
    int group = 0;         // option buttons of one group clear each other
    bool pressed = false;  // button held down by mouse or key, drawn sunken

    std::function<void()> Click;
};

}  // namespace zor
