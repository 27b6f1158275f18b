#pragma once
// A place in a row, column or grid whose one child is free to move inside it: the container
// lays out the slot, and the child keeps its own position, so a refusal shake shows instead
// of being undone by the next layout.
#include <memory>

#include "ui/kit/control.h"

namespace tarvenza {

class ShakeSlot : public Control {
public:
    ShakeSlot() { set_mouse_filter(MouseFilter::Ignore); }

    // Takes the child, in place of any before.
    template <class T>
    T& hold(std::unique_ptr<T> child) {
        clear_children();
        child->set_fills_parent(true);
        T& placed = add(std::move(child));
        child_ = &placed;
        return placed;
    }
    Control& child() const { return *child_; }

protected:
    Vec2 content_minimum() const override { return children_minimum(); }

private:
    Control* child_ = nullptr;
};

}  // namespace tarvenza
