/*
 * Adds a margin holding a row of two equal panels to a screen, each with a scrolling column that
 * callers fill through left() and right(). The screen's tree owns all of these controls, so the
 * stored pointers are valid only while they stay in it.
 */
#include "ui/screens/two_panels.h"

#include <algorithm>
#include <memory>

#include "ui/kit/margin.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"
#include "ui/screens/main.h"

namespace tarvenza {

TwoPanels::TwoPanels(Main& main, Control& screen) {
    auto& body = screen.add(std::make_unique<Margin>(Margins{SIDE, TOP, SIDE, BOTTOM}));
    body.set_expands(true);
    body.set_mouse_filter(MouseFilter::Ignore);
    auto& row = body.add(std::make_unique<BoxContainer>(Axis::Row, GAP));
    row.set_mouse_filter(MouseFilter::Ignore);
    const double area = std::max(main.screen_area().size().x, MIN_AREA_WIDTH);
    // At the minimum area of 1280 each panel is (1280 - 48 - 20) * 0.5 = 606 wide, and the column
    // is that less the panel's own margins.
    const double panel = (area - 2.0 * SIDE - GAP) * 0.5;
    column_width_ = panel - UI::PANEL_MARGINS.total().x;
    left_ = &add_panel(row, panel);
    right_ = &add_panel(row, panel);
}

BoxContainer& TwoPanels::add_panel(Control& row, double width) {
    auto& panel = row.add(UI::panel());
    panel.set_min_size({width, 0.0});
    auto& scroll = panel.add(std::make_unique<ScrollBox>());
    auto& column = scroll.add(std::make_unique<BoxContainer>(Axis::Column, SPACING));
    column.set_mouse_filter(MouseFilter::Ignore);
    return column;
}

}  // namespace tarvenza
