/*
 * Builds a pressable card from three children: a small car picture wearing the offered stripe, the
 * stripe's name and, when a price is given, a row with a padlock and that price. The constructor
 * creates them and keeps plain pointers, while the tile owns the children themselves. arrange()
 * then places them from the tile's current size.
 */
#include "ui/screens/stripe_tile.h"

#include "core/game.h"
#include "ui/kit/box_container.h"
#include "ui/kit/ui.h"
#include "ui/overlays/car_picture.h"
#include "ui/screens/main.h"

namespace tarvenza {

namespace {

constexpr double INSET = 8.0;

}  // namespace

StripeTile::StripeTile(Main& main, const Look& look, std::function<void()> on_press)
    : CardButton(
          main.ui().font,
          {.chosen = look.selected, .edge = UI::darkened(look.rarity, 0.1f), .border = 2.0}) {
    const UIContext& ui = main.ui();
    const Game& game = ui.game;
    set_min_size(SIZE);
    set_on_press(std::move(on_press));

    // The stripe is replaced in a local copy, so showing the tile does not change the livery the
    // game holds.
    Json livery = game.livery_of(look.car);
    livery["stripe"] = std::string(look.stripe);
    car_ = &main.adopt_car_picture(add(std::make_unique<CarPicture>(
        ui, CarPicture::Look{look.car, game.levels(look.car), game.paint_of(look.car), livery},
        CAR_SCALE)));

    auto name = std::make_unique<Label>(ui.font, look.name, UI::font_bold(18.0, 2.0));
    name->set_mouse_filter(MouseFilter::Ignore);
    name_ = &add(std::move(name));

    // With no price, price_ stays null, which is why arrange() tests it.
    if (look.price.empty()) return;
    auto row = std::make_unique<BoxContainer>(Axis::Row, 4.0);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    row->add(UI::icon(ui, "lock", 20.0)).set_mouse_filter(MouseFilter::Ignore);
    auto& price =
        row->add(std::make_unique<Label>(ui.font, look.price, UI::font_bold(18.0, 2.0), UI::GOLD));
    price.set_name(std::string(PRICE));
    price_ = &add(std::move(row));
}

void StripeTile::arrange() {
    CardButton::arrange();
    const Vec2 box = size();
    // In a box 118 high with a name 24 high, name_top is 118 - 24 - 4 = 90, and the car's middle
    // point lands at y = 88.
    const double name_top = box.y - name_->size().y - INSET * 0.5;
    // The car stands just above its name, centred between its wheels.
    const Vec2 middle = car_->middle_point();
    car_->set_position({box.x * 0.5 - middle.x, name_top - 2.0 - middle.y});
    name_->set_position({(box.x - name_->size().x) * 0.5, name_top});
    if (price_) price_->set_position({INSET, INSET * 0.5});
}

}  // namespace tarvenza
