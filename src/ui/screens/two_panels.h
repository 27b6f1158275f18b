#pragma once
// The body of a screen made of two panels of equal width side by side under the top bar.
// Each panel scrolls its column when a long translation or a short window leaves it too
// little height. The widths are known when the screen is built, so long texts can be wrapped
// to the column they sit in.
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class TwoPanels {
public:
    static constexpr double SIDE = 24.0;
    static constexpr double GAP = 20.0;
    static constexpr double TOP = 12.0;
    static constexpr double BOTTOM = 20.0;
    static constexpr double SPACING = 10.0;
    // The narrowest screen area the front end is ever laid out in.
    static constexpr double MIN_AREA_WIDTH = 1280.0;

    // Adds the body, expanding, as the screen's next child.
    TwoPanels(Main& main, Control& screen);

    BoxContainer& left() const { return *left_; }
    BoxContainer& right() const { return *right_; }
    // The width of either panel's column.
    double column_width() const { return column_width_; }

private:
    BoxContainer& add_panel(Control& row, double width);

    double column_width_ = 0.0;
    BoxContainer* left_ = nullptr;
    BoxContainer* right_ = nullptr;
};

}  // namespace tarvenza
