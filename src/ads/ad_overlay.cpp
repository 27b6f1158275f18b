/*
 * Draws the ad layer or the notice as a small control tree. Each draw asks the ads what should
 * show, rebuilds the tree only when that changes, and otherwise just refreshes the counter before
 * layout and drawing.
 */
#include "ads/ad_overlay.h"

#include <memory>

#include "look/draw_layer.h"
#include "platform/gfx/renderer.h"
#include "ui/kit/box_container.h"
#include "ui/kit/center.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture.h"
#include "ui/kit/ui.h"

namespace tarvenza {

namespace {

// Above the scene's own overlays.
constexpr int AD_LAYER = draw_layer::OVERLAY + 50;

}  // namespace

// The ad wins when both apply, since it covers the screen.
AdOverlay::Shows AdOverlay::wanted() const {
    if (ads_.covering()) return Shows::Ad;
    if (ads_.notice_showing()) return Shows::Notice;
    return Shows::Nothing;
}

void AdOverlay::draw(Renderer& renderer) {
    if (const Shows shows = wanted(); shows != shows_) build(shows);
    if (shows_ == Shows::Nothing) return;
    // count_ is set only while the ad shows. count_shown_ starts at 0, so a countdown of 3 sets
    // the text on the first frame, then again at 2 and 1.
    if (count_ && ads_.countdown() != count_shown_) {
        count_shown_ = ads_.countdown();
        count_->set_text(std::to_string(count_shown_));
    }
    renderer.set_space(Space::Screen);
    tree_.update(renderer.canvas_size());
    tree_.draw(renderer, AD_LAYER);
}

void AdOverlay::build(Shows shows) {
    shows_ = shows;
    // Points at a label inside the tree, so it is reset before the children are cleared.
    count_ = nullptr;
    count_shown_ = 0;
    tree_.root().clear_children();
    if (shows == Shows::Nothing) return;
    if (shows == Shows::Notice) {
        auto panel = UI::panel();
        panel->add(UI::label(ui_, "AD_UNAVAILABLE", {.size = NOTICE_SIZE}));
        auto column = std::make_unique<BoxContainer>(Axis::Column);
        column->set_fills_parent(true);
        column->set_cross_align(Align::Center);
        // An empty spacer 80 units high keeps the notice off the top edge.
        column->add(std::make_unique<Control>()).set_min_size({0.0, 80.0});
        column->add(std::move(panel));
        tree_.root().add(std::move(column));
        return;
    }
    auto shade = std::make_unique<Panel>(UI::box(SHADE, 0.0));
    shade->set_fills_parent(true);
    tree_.root().add(std::move(shade));
    auto column = std::make_unique<BoxContainer>(Axis::Column, 18.0);
    column->set_cross_align(Align::Center);
    column->add(UI::icon(ui_, "ad", ICON_SIZE));
    column->add(UI::label(ui_, "AD_TEST", {.size = TITLE_SIZE, .col = UI::GOLD, .outline = 4.0}));
    // Moving the column's unique_ptr below leaves the label where it is, so this pointer stays
    // valid until the next build.
    count_ = &column->add(UI::label(ui_, "3", {.size = COUNT_SIZE, .outline = 6.0}));
    tree_.root().add(UI::center(std::move(column)));
}

}  // namespace tarvenza
