/*
 * Builds arrays of controls that share one name and finds their elements by index rather than by
 * position. The constructors differ only in where the indices come from: a count, a list, layout
 * rows or controls already built. Lookup and click handling both work from each element's own
 * index, so gaps and any order are allowed.
 */
#include "platform/forms/control_array.h"

#include <stdexcept>

namespace zor {

ControlArray::ControlArray(Form& owner, ControlKind kind, std::string name, int count)
    : name_(std::move(name)) {
    for (int i = 0; i < count; ++i)
        elements_.push_back(std::make_unique<Control>(owner, kind, name_, i));
}

ControlArray::ControlArray(Form& owner, ControlKind kind, std::string name,
                           std::initializer_list<int> indices)
    : name_(std::move(name)) {
    for (int i : indices) elements_.push_back(std::make_unique<Control>(owner, kind, name_, i));
}

ControlArray::ControlArray(Form& owner, std::string name, std::initializer_list<LayoutRow> rows)
    : name_(std::move(name)) {
    for (const LayoutRow& row : rows)
        elements_.push_back(std::make_unique<Control>(owner, name_, row));
}

ControlArray::ControlArray(std::string name, std::vector<std::unique_ptr<Control>> elements)
    : name_(std::move(name)), elements_(std::move(elements)) {}

ControlArray::ControlArray(Control* box, ControlKind kind, std::string name, int count)
    : name_(std::move(name)) {
    for (int i = 0; i < count; ++i)
        elements_.push_back(std::make_unique<Control>(box, kind, name_, i));
}

bool ControlArray::has(int index) const {
    for (const auto& e : elements_)
        if (e->index == index) return true;
    return false;
}

Control& ControlArray::operator[](int index) {
    // Dense arrays answer at once; only sparse ones search.
    if (index >= 0 && index < size() && elements_[static_cast<size_t>(index)]->index == index)
        return *elements_[static_cast<size_t>(index)];
    // With indices {1, 3}, asking for 1 finds 3 in slot 1, so the search runs and returns slot 0.
    for (const auto& e : elements_)
        if (e->index == index) return *e;
    throw std::out_of_range(name_ + "(" + std::to_string(index) + ")");
}

const Control& ControlArray::operator[](int index) const {
    // The lookup changes no member, so both forms can share it.
    return const_cast<ControlArray&>(*this)[index];
}

// Each element's closure holds this and reads click_ when clicked, so the array must stay at its
// address. Any Click set on an element before is replaced.
void ControlArray::on_click(std::function<void(int)> handler) {
    click_ = std::move(handler);
    for (const auto& e : elements_) {
        const int index = e->index;
        e->Click = [this, index] {
            if (click_) click_(index);
        };
    }
}

}  // namespace zor
