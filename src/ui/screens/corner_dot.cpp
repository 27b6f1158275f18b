/*
 * Builds the round dot once and moves it to the parent's top-right corner at each layout.
 */
#include "ui/screens/corner_dot.h"

#include <memory>
#include <string>

#include "ui/kit/panel.h"
#include "ui/kit/ui.h"

namespace tarvenza {

CornerDot::CornerDot(double size) : size_(size) {
    set_fills_parent(true);
    set_mouse_filter(MouseFilter::Ignore);
    set_on_top(true);
    auto dot = std::make_unique<Panel>(UI::box(UI::RED, size * 0.5, 3.0, UI::WHITE));
    dot->set_name(std::string(DOT));
    dot->set_mouse_filter(MouseFilter::Ignore);
    dot->set_min_size({size, size});
    dot_ = &add(std::move(dot));
}

void CornerDot::arrange() {
    Control::arrange();
    // Three tenths of the dot overhang on both sides: a dot of 20 on a width of 100 spans x 86 to
    // 106, y -6 to 14.
    dot_->set_position({size().x - size_ * 0.7, -size_ * 0.3});
}

}  // namespace tarvenza
