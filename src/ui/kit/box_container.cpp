/*
 * Measures and places visible children in terms of along and across, so one piece of code serves
 * rows and columns. arrange gets its leftover room from content_minimum, so both must skip the
 * same children and count the same gaps.
 */
#include "ui/kit/box_container.h"

#include <algorithm>

namespace tarvenza {

namespace {

double share(Align align) {
    switch (align) {
        case Align::Center:
            return 0.5;
        case Align::End:
            return 1.0;
        case Align::Begin:
        case Align::Fill:
            return 0.0;
    }
    return 0.0;
}

}  // namespace

BoxContainer::BoxContainer(Axis axis, double spacing) : axis_(axis), spacing_(spacing) {
    set_mouse_filter(MouseFilter::Ignore);
}

Vec2 BoxContainer::content_minimum() const {
    double main = 0.0, cross = 0.0;
    int count = 0;
    for (const auto& c : children()) {
        if (!c->visible()) continue;
        const Vec2 m = c->minimum_size();
        main += along(m);
        cross = std::max(cross, across(m));
        ++count;
    }
    // The guard keeps an empty box from getting a negative length of one spacing.
    if (count > 1) main += spacing_ * (count - 1);
    return compose(main, cross);
}

void BoxContainer::arrange() {
    int expanders = 0;
    for (const auto& c : children())
        if (c->visible() && c->expands()) ++expanders;
    // In a row 300 wide, three children of 50 with spacing 10 need 170, leaving 130: two expanders
    // gain 65 each, or a centred group starts at 65. When room is short, extra is 0 and children
    // overflow rather than shrink.
    const double extra = std::max(along(size()) - along(content_minimum()), 0.0);
    double pen = expanders > 0 ? 0.0 : extra * share(align_);
    const double cross_room = across(size());
    for (const auto& c : children()) {
        if (!c->visible()) continue;
        const Vec2 m = c->minimum_size();
        const double length = along(m) + (c->expands() ? extra / expanders : 0.0);
        const double thickness = cross_align_ == Align::Fill ? cross_room : across(m);
        const double offset = (cross_room - thickness) * share(cross_align_);
        c->set_position(compose(pen, offset));
        c->set_size(compose(length, thickness));
        pen += length + spacing_;
    }
}

}  // namespace tarvenza
