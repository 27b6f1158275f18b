#include "ui/screens/scroll_row.h"

#include <cmath>

namespace tarvenza {

ScrollRow::ScrollRow() : ScrollBox(false) {}

bool ScrollRow::wheel(Vec2 delta) {
    // The wheel of most mice only turns up and down; up scrolls toward the start.
    if (delta.x == 0.0) delta = {-delta.y, 0.0};
    return ScrollBox::wheel(delta);
}

void ScrollRow::arrange() {
    ScrollBox::arrange();
    // Only a change of focus scrolls, so a drag or the wheel may move a focused card away.
    const Control* focused = focused_inside(*this);
    if (focused == followed_) return;
    followed_ = focused;
    if (focused) bring_into_view(*focused);
}

const Control* ScrollRow::focused_inside(const Control& c) const {
    for (const auto& child : c.children()) {
        if (child->has_focus()) return child.get();
        if (const Control* found = focused_inside(*child)) return found;
    }
    return nullptr;
}

void ScrollRow::bring_into_view(const Control& c) {
    // The control's left and right edges in this box's coordinates.
    double left = 0.0;
    for (const Control* p = &c; p && p != this; p = p->parent()) left += p->position().x;
    const double right = left + c.size().x;
    double offset = this->offset();
    if (left < FOCUS_MARGIN)
        offset += left - FOCUS_MARGIN;
    else if (right > size().x - FOCUS_MARGIN)
        offset += right - (size().x - FOCUS_MARGIN);
    else
        return;
    set_offset(offset);
    ScrollBox::arrange();
}

}  // namespace tarvenza
