// A fingerprint of everything the renderer draws of a form, so a window redraws only when the
// picture would change. Control fields are plain data that the logic writes directly, so the
// fingerprint is taken from the fields themselves rather than from marks a writer could forget.
#pragma once

#include <cstdint>
#include <vector>

namespace zor {

class Form;
struct Control;

// A form's look taken once a frame, part by part: the core step compares the whole to learn
// whether a frame is due, and the damage tracker the parts to learn what to redraw.
struct FormLook {
    uint64_t own = 0;                // see own_appearance_hash
    std::vector<uint64_t> controls;  // each control's, as appearance_hash(control)
    uint64_t whole = 0;              // all of it
};

// Takes the form's look into `look`, reusing its storage.
void take_look(const Form& form, FormLook& look);

// Changes whenever a drawn property of the form, of one of its controls or of its drawing
// surface changes (up to 64-bit hash collisions); fields that are never drawn do not enter.
uint64_t appearance_hash(const Form& form);
// The form's own part: client size, background, drawing surface, how many controls.
uint64_t own_appearance_hash(const Form& form);
// One control's own fields (its place relative to its box) and whether it has the focus.
uint64_t appearance_hash(const Control& control);

}  // namespace zor
