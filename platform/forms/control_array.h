// Controls that share a name: element i answers to index i, and one handler takes the index.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/layout.h"

namespace zor {

class ControlArray {
public:
    // Elements 0 to count - 1.
    ControlArray(Form& owner, ControlKind kind, std::string name, int count);
    // Sparse indices, in the order given (that is their stacking order).
    ControlArray(Form& owner, ControlKind kind, std::string name,
                 std::initializer_list<int> indices);
    // One element a row, in the order given, each with its row's index, kind and properties.
    ControlArray(Form& owner, std::string name, std::initializer_list<LayoutRow> rows);
    // Elements the caller built, in the order given.
    ControlArray(std::string name, std::vector<std::unique_ptr<Control>> elements);
    // Elements inside a box.
    ControlArray(Control* box, ControlKind kind, std::string name, int count);
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // Throws std::out_of_range for an index the array does not have.
    Control& operator[](int index);
    const Control& operator[](int index) const;
    bool has(int index) const;
    int size() const { return static_cast<int>(elements_.size()); }
    const std::string& name() const { return name_; }

    // One click handler for every element, given the element's index.
    void on_click(std::function<void(int)> handler);

    auto begin() { return elements_.begin(); }
    auto end() { return elements_.end(); }

private:
    std::string name_;
    std::vector<std::unique_ptr<Control>> elements_;
    std::function<void(int)> click_;
};

}  // namespace zor
