/*
 * Reduces a form to 64-bit numbers by feeding its drawn fields, in a fixed order, into a running
 * mix. add_own() and add_control() choose what enters. appearance_hash(form) runs everything
 * through one Hasher, while take_look() hashes the form and each control separately and then mixes
 * those results into a whole.
 */
#include "platform/forms/appearance_hash.h"

#include <cstring>
#include <string>

#include "platform/forms/control_properties.h"
#include "platform/forms/form.h"

namespace zor {
namespace {

// Word-at-a-time mixing (the multiply-xorshift of a 64-bit finaliser): a few nanoseconds a
// control, far below a frame's drawing.
class Hasher {
public:
    void add(uint64_t v) {
        h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xBF58476D1CE4E5B9ull;
        h_ ^= h_ >> 31;
    }
    void add(int v) { add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void add(bool v) { add(static_cast<uint64_t>(v)); }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    void add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(Alignment a) { add(static_cast<int>(a)); }
    // Pictures are immutable: the identity of the one shown is its whole content.
    void add(const PictureRef& p) { add(p ? p->id : uint64_t{0}); }
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void add(const std::string& s) {
        // The length goes in first because the last word is padded with zeros: without it, "a" and
        // "a" followed by a NUL byte would hash alike.
        add(static_cast<uint64_t>(s.size()));
        size_t at = 0;
        for (; at + 8 <= s.size(); at += 8) {
            uint64_t word;
            std::memcpy(&word, s.data() + at, 8);
            add(word);
        }
        // Holds the 0 to 7 bytes left over; an 11-byte string gives one full word and a tail of 3.
        uint64_t tail = 0;
        std::memcpy(&tail, s.data() + at, s.size() - at);
        add(tail);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0;
};

void add_own(Hasher& h, const Form& form) {
    h.add(form.ScaleWidth);
    h.add(form.ScaleHeight);
    h.add(form.BackColor);
    h.add(static_cast<uint64_t>(form.drawing().size()));
    for (const DrawnLine& line : form.drawing()) {
        h.add(line.x1);
        h.add(line.y1);
        h.add(line.x2);
        h.add(line.y2);
        h.add(line.color);
    }
    h.add(static_cast<uint64_t>(form.controls().size()));
}

void add_control(Hasher& h, const Control& c) {
    h.add(static_cast<int>(c.kind));
    for_each_control_property([&](const auto& property) {
        // Only properties marked as drawn enter, and each field's type picks the overload of
        // add().
        if (property.drawn) h.add(property.field(c));
    });
}

}  // namespace

uint64_t appearance_hash(const Form& form) {
    Hasher h;
    add_own(h, form);
    h.add(static_cast<const void*>(form.focused()));
    for (const Control* c : form.controls()) add_control(h, *c);
    return h.value();
}

// The whole is mixed from the parts' hashes, so compare it only with another look's whole, not
// with appearance_hash(form). Focus enters through the controls' hashes, as the form's own part
// leaves it out.
void take_look(const Form& form, FormLook& look) {
    look.own = own_appearance_hash(form);
    const auto& controls = form.controls();
    look.controls.resize(controls.size());
    Hasher whole;
    whole.add(look.own);
    for (size_t i = 0; i < controls.size(); ++i) {
        look.controls[i] = appearance_hash(*controls[i]);
        whole.add(look.controls[i]);
    }
    look.whole = whole.value();
}

uint64_t own_appearance_hash(const Form& form) {
    Hasher h;
    add_own(h, form);
    return h.value();
}

uint64_t appearance_hash(const Control& control) {
    Hasher h;
    add_control(h, control);
    h.add(control.owner.focused() == &control);
    return h.value();
}

}  // namespace zor
