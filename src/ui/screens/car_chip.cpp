/*
 * Builds a chip's parts once, in the constructor: a small picture of the car with its own levels,
 * paint and livery, then at most one badge, a padlock for a car not owned or a tick for the
 * player's current car. The base class gives the frame, and arrange() places the picture and
 * whichever badge exists at each layout.
 */
#include "ui/screens/car_chip.h"

#include "core/game.h"
#include "ui/kit/ui.h"
#include "ui/overlays/car_picture.h"
#include "ui/screens/main.h"

namespace tarvenza {

namespace {

constexpr Color PALE_EDGE{0.85f, 0.78f, 0.65f, 0.55f};
constexpr double BADGE = 24.0;
constexpr double INSET = 4.0;
constexpr double GROUND = 10.0;  // from the chip's bottom

}  // namespace

CarChip::CarChip(Main& main, std::string_view car, bool selected, std::function<void()> on_select)
    : CardButton(main.ui().font, {.chosen = selected, .edge = PALE_EDGE}) {
    const UIContext& ui = main.ui();
    const Game& game = ui.game;
    set_min_size(SIZE);
    set_on_press([&ui, on_select = std::move(on_select)] {
        ui.sfx("click", CLICK_DB);
        if (on_select) on_select();
    });

    auto picture = std::make_unique<CarPicture>(
        ui, CarPicture::Look{car, game.levels(car), game.paint_of(car), game.livery_of(car)},
        CAR_SCALE);
    const bool owned = game.owns_car(car);
    if (!owned) picture->set_tint(SILHOUETTE);
    car_ = &main.adopt_car_picture(add(std::move(picture)));

    if (!owned) {
        auto lock = UI::icon(ui, "lock", BADGE);
        lock->set_name(std::string(LOCK));
        lock->set_mouse_filter(MouseFilter::Ignore);
        lock_ = &add(std::move(lock));
    } else if (game.car() == car) {
        auto check =
            std::make_unique<Label>(ui.font, "\u2713", UI::font_bold(26.0, 2.0), UI::GREEN);
        check->set_name(std::string(CHECK));
        check->set_mouse_filter(MouseFilter::Ignore);
        check_ = &add(std::move(check));
    }
}

void CarChip::arrange() {
    CardButton::arrange();
    const Vec2 box = size();
    const Vec2 middle = car_->middle_point();
    // The picture is placed by its middle point, not its corner: on a chip of 136 by 76 that point
    // lands at x = 68, y = 66.
    car_->set_position({box.x * 0.5 - middle.x, box.y - GROUND - middle.y});
    // An owned car that is not the current one has neither badge, so both pointers may be null.
    if (lock_) lock_->set_position({box.x - lock_->size().x - INSET, INSET});
    if (check_) check_->set_position({INSET + 2.0, 0.0});
}

}  // namespace tarvenza
