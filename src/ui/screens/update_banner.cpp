/*
 * Builds a panel with the new version's announcement and a download button, and keeps it at the
 * bottom centre of the window. The banner itself ignores the mouse, leaving the screen beneath it
 * usable.
 */
#include "ui/screens/update_banner.h"

#include "ui/kit/box_container.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"

namespace tarvenza {

UpdateBanner::UpdateBanner(const UIContext& ui, const Json& release, std::string address) {
    set_fills_parent(true);
    set_mouse_filter(MouseFilter::Ignore);
    auto panel = UI::panel({.col = FILL, .radius = 14.0, .border = 3.0, .bc = UI::GOLD});
    panel->set_name(std::string(PANEL));
    auto& row = panel->add(std::make_unique<BoxContainer>(Axis::Row, 16.0));
    row.set_cross_align(Align::Center);
    // The version name is the service's text: it fills the placeholder, never read as a key.
    const std::string version = jget(release, "version_name", "");
    auto text = std::make_unique<Label>(ui.font, UIText::filled(ui.tr("UPDATE_AVAIL"), {version}),
                                        UI::font_bold(24.0), UI::WHITE);
    text->set_mouse_filter(MouseFilter::Ignore);
    text->set_wrap_width(TEXT_WIDTH);
    row.add(std::move(text));
    // The opener and the address are held by value, because the press comes after the
    // constructor's arguments may be gone. An empty opener makes the press do nothing.
    auto download = [open = ui.open_url, address = std::move(address)] {
        if (open) open(address);
    };
    row.add(UI::button(ui, "BTN_DOWNLOAD", std::move(download),
                       {.col = UI::GREEN, .size = BUTTON_SIZE, .font_size = 24.0}));
    add(std::move(panel));
}

// In a window of 1280 by 720, a panel of 540 by 80 goes to x = (1280 - 540) * 0.5 = 370 and y =
// 720 - 16 - 80 = 624.
void UpdateBanner::arrange() {
    for (const auto& c : children()) {
        const Vec2 m = c->minimum_size();
        c->set_rect({(size().x - m.x) * 0.5, size().y - BOTTOM_MARGIN - m.y, m.x, m.y});
    }
}

}  // namespace tarvenza
