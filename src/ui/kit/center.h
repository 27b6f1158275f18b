#pragma once
// Keeps each child at its minimum size in the middle of its own rectangle (modal panels,
// titles). As a factory builds it, it fills its parent.
#include "ui/kit/control.h"

namespace tarvenza {

class Center : public Control {
public:
    Center() { set_mouse_filter(MouseFilter::Ignore); }

    bool places_children() const override { return true; }

protected:
    Vec2 content_minimum() const override { return children_minimum(); }
    void arrange() override;
};

}  // namespace tarvenza
