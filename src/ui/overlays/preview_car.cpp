/*
 * Keeps a still car and its driver as a baked picture and draws that picture over the control's
 * rectangle. rebuild() sets up the car and marks the picture stale, render_pending() bakes it, and
 * draw_self() shows the last one baked. stand() measures the car that rebuild() set up.
 */
#include "ui/overlays/preview_car.h"

#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "core/game.h"
#include "look/character.h"
#include "platform/base/tween.h"
#include "platform/gfx/renderer.h"
#include "ui/overlays/car_picture.h"
#include "vehicle/driver_head.h"

namespace tarvenza {

PreviewCar::PreviewCar(const UIContext& ui) : ui_(ui) {
    set_mouse_filter(MouseFilter::Ignore);
    car_id_ = ui.content.cars().contains(CAR) ? std::string(CAR) : ui.game.car();
}

void PreviewCar::rebuild(const Json& look) {
    Game& game = ui_.game;
    const Content& content = ui_.content;
    const UpgradeLevels levels = game.levels(car_id_);
    const Json& def = content.car_def(car_id_);
    const HeadPlacement head = content.characters().head_geom();
    // Stays empty when the car's definition yields no head model; the car is then set up without a
    // driver.
    std::optional<DriverFigures> driver;
    if (auto model =
            DriverHead::of_car(def, Defs::params_for(def, levels), {head.offset, head.radius}))
        driver = DriverFigures{.head = Character::make_head(content, look),
                               .body = Character::make_body(content, look),
                               .model = *model};
    visual_.setup(ui_.content, ui_.textures, ui_.font, car_id_, levels, game.paint_of(car_id_),
                  game.livery_of(car_id_), true, std::move(driver));
    // Several rebuilds before the next render_pending() cost a single bake.
    stale_ = true;

    set_scale(SQUASH);
    Tween t(lifetime());
    t.to<Vec2>([this] { return scale(); }, [this](const Vec2& s) { set_scale(s); }, {1.0, 1.0},
               SPRING_BACK, {EaseCurve::Back, EaseDirection::Out});
    ui_.play(std::move(t));
}

void PreviewCar::stand(Vec2 screen) {
    const Rect box = visual_.bounds();
    const double bottom = visual_.rest_wheel_pos(CarGeometry::REAR).y + visual_.params().radius;
    // A quarter of the width, within limits: 1280 gives 320, 800 gives 260 rather than 200.
    // Vertically, the rear wheel's lowest point lands 165 above the bottom edge.
    const Vec2 origin{std::clamp(STAND_SHARE * screen.x, STAND_MIN_X, STAND_MAX_X),
                      screen.y - STAND_ABOVE - SCALE * bottom};
    // The bounds are relative to the car's origin, so their corner is added to it, scaled.
    set_rect({origin.x + box.x * SCALE, origin.y + box.y * SCALE, box.w * SCALE, box.h * SCALE});
    // It squashes on its wheels.
    set_pivot({-box.x * SCALE, (bottom - box.y) * SCALE});
}

void PreviewCar::render_pending(Renderer& renderer) {
    if (!stale_) return;
    stale_ = false;
    CarPicture::bake(renderer, visual_, SCALE, picture_);
}

void PreviewCar::draw_self(Renderer& renderer, const DrawContext& context) const {
    // Nothing shows until the first bake.
    if (!picture_) return;
    const Vec2 corners[] = {context.point({0, 0}), context.point(size())};
    renderer.draw_rect(
        {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y},
        Color::white(), context.state(), &picture_->texture());
}

}  // namespace tarvenza
