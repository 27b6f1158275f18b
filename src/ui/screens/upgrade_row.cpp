/*
 * Lays out one upgrade as a row: name, level and bar in a column that takes the spare width, and a
 * button of fixed size at its right. Everything is read from the given state at construction, so
 * showing a new level or price takes a new row.
 */
#include "ui/screens/upgrade_row.h"

#include <string>

#include "core/defs.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"

namespace tarvenza {

namespace {

constexpr ProgressLook BAR{
    .track = {0.0f, 0.0f, 0.0f, 0.55f}, .fill = UpgradeRow::BAR_FILL, .height = 12.0};

}  // namespace

UpgradeRow::UpgradeRow(const UIContext& ui, const State& state, std::function<void()> on_buy)
    : BoxContainer(Axis::Row, 16.0) {
    set_cross_align(Align::Center);
    set_mouse_filter(MouseFilter::Ignore);

    auto about = std::make_unique<BoxContainer>(Axis::Column, 6.0);
    about->set_expands(true);
    about->set_mouse_filter(MouseFilter::Ignore);
    auto& heading = about->add(std::make_unique<BoxContainer>(Axis::Row, 8.0));
    heading.set_mouse_filter(MouseFilter::Ignore);
    auto& name = heading.add(std::make_unique<Label>(ui.font, UIText::upper(ui.tr(state.category)),
                                                     UI::font_bold(24.0, 2.0)));
    name.set_expands(true);
    const std::string level =
        UIText::filled("%d/%d", {std::to_string(state.level), std::to_string(Defs::MAX_LEVEL)});
    auto& shown = heading.add(std::make_unique<Label>(ui.font, level, UI::font_bold(22.0, 2.0)));
    shown.set_name(std::string(LEVEL));
    // The cast keeps the division from being done in whole numbers, which would leave the bar at 0
    // for every level below the top.
    bar_ = &about->add(
        std::make_unique<ProgressBar>(static_cast<double>(state.level) / Defs::MAX_LEVEL, BAR));
    add(std::move(about));

    // A level above the maximum counts as maxed too. In this branch on_buy is dropped and the
    // disabled button gets an empty callback.
    if (state.level >= Defs::MAX_LEVEL) {
        auto maxed = UI::button(ui, "MAXED", {},
                                {.col = UNAFFORDABLE, .size = BUTTON_SIZE, .font_size = 24.0});
        maxed->set_disabled(true);
        button_ = &add(std::move(maxed));
    } else {
        // Affordability changes only the colour. The callback is attached either way, so on_buy
        // must itself handle a purchase that cannot be paid for.
        button_ = &add(UI::button(ui, UI::fmt(ui, state.price), std::move(on_buy),
                                  {.col = state.affordable ? AFFORDABLE : UNAFFORDABLE,
                                   .size = BUTTON_SIZE,
                                   .font_size = 26.0,
                                   .icon = "coin"}));
    }
    button_->set_name(std::string(BUY));
}

}  // namespace tarvenza
