/*
 * Makes a round button whose colour, ring and lighting come from the styles built by ring(), and
 * lays a padlock and price over it when the look carries a price.
 */
#include "ui/screens/swatch.h"

#include "ui/kit/box_container.h"
#include "ui/kit/ui.h"

namespace tarvenza {

Swatch::Swatch(const UIContext& ui, const Look& look, std::function<void()> on_press)
    : Button(ui.font, "", ring(look)), selected_(look.selected) {
    set_min_size({look.diameter, look.diameter});
    set_on_press(std::move(on_press));
    if (look.price.empty()) return;
    auto column = std::make_unique<BoxContainer>(Axis::Column, 0.0);
    column->set_cross_align(Align::Center);
    // The overlay ignores the mouse, as do its parts, so that presses on it are left to the button
    // beneath.
    column->set_mouse_filter(MouseFilter::Ignore);
    auto& lock = column->add(UI::icon(ui, "lock", look.diameter * 0.32));
    lock.set_mouse_filter(MouseFilter::Ignore);
    auto& price =
        column->add(std::make_unique<Label>(ui.font, look.price, UI::font_bold(15.0, 3.0)));
    price.set_name(std::string(PRICE));
    price.set_mouse_filter(MouseFilter::Ignore);
    add(UI::center(std::move(column)));
}

// Runs while the base class is being constructed, before selected_ is set, so it is static and
// reads only the look. A corner radius of half the diameter, 32 for 64, makes the box a circle.
ButtonStyles Swatch::ring(const Look& look) {
    ButtonStyle style;
    style.box = look.selected ? UI::box(look.color, look.diameter * 0.5, THICK, UI::GOLD)
                              : UI::box(look.color, look.diameter * 0.5, THIN, UI::WHITE);
    ButtonStyle lit = style;
    lit.box.bg = UI::lightened(look.color, 0.12f);
    ButtonStyle pushed = style;
    pushed.box.bg = UI::darkened(look.color, 0.15f);
    return {style, lit, pushed, style, lit};
}

}  // namespace tarvenza
