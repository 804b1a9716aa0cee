// What both hosts that draw with SDL share: the frames the core step asks for, drawn on one
// renderer (only the changed controls unless the frame is whole), the waiting message box
// over them, then presented.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/message_box.h"
#include "platform/forms/message_box_input.h"
#include "platform/sdl/draw/damage_tracker.h"
#include "platform/sdl/draw/sdl_renderer.h"

namespace zor {

class CoreStep;
class FontLibrary;
class Form;
class Presenter;

class FramePresenter {
public:
    // `surface` shows only the changed parts where the window allows; none: every frame whole.
    FramePresenter(SDL_Renderer* renderer, FontLibrary& fonts, Presenter* surface = nullptr);

    // The box is laid out once, when it opens: the view drawn and the buttons clicked.
    MessageBoxButtonPlaces lay_out_box(const MessageBoxRequest& request, int w, int h);
    // Draws `form` (null: none) and the step's box into the renderer's output, and presents.
    void present(const CoreStep& step, Form* form, bool whole);
    int frames() const { return frames_; }

private:
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    FormRenderer view_;
    DamageTracker damage_;
    std::optional<MessageBoxView> box_view_;
    Presenter* surface_;
    std::vector<SDL_Rect> changed_;  // kept, so that a frame allocates nothing
    int frames_ = 0;
    bool box_shown_ = false;
};

}  // namespace zor
