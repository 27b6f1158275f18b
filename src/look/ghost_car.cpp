#include "look/ghost_car.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

GhostCar::GhostCar() = default;
GhostCar::~GhostCar() = default;
GhostCar::GhostCar(GhostCar&&) noexcept = default;
GhostCar& GhostCar::operator=(GhostCar&&) noexcept = default;

void GhostCar::setup(const Content& content, TextureCache& textures, Font& font,
                     std::string_view car_id, const UpgradeLevels& levels, int paint,
                     const Json& livery, std::optional<DriverFigures> driver) {
    car_.setup(content, textures, font, car_id, levels, paint, livery, false, std::move(driver));
    for (WheelVisual& wheel : wheels_)
        wheel.setup(content, textures, car_.params().radius, car_.params().tread, RIM);
    // The picture is square around the chassis origin, so the car fits it at any angle.
    const Rect b = car_.bounds();
    reach_ = 1.0;
    for (const Vec2 corner :
         {b.position(), Vec2{b.x + b.w, b.y}, Vec2{b.x, b.y + b.h}, b.position() + b.size()})
        reach_ = std::max(reach_, corner.length());
    // As sharp as the car at the closest zoom, unless a pack's car is so large that its
    // picture would grow past MAX_SIDE: then it is drawn coarser, never larger.
    zoom_ = std::min(CarVisual::SHARP_ZOOM, MAX_SIDE / (2.0 * reach_));
    const int side = static_cast<int>(std::ceil(2.0 * reach_ * zoom_));
    target_ = std::make_unique<RenderTarget>(side, side);
    drawn_at_.reset();
}

void GhostCar::render(Renderer& renderer, const GhostPose& pose) {
    if (!target_) return;
    renderer.begin_frame(*target_, Color{0, 0, 0, 0});
    renderer.set_camera({pose.body, zoom_});
    const CarPose car_pose{
        .chassis = {.position = pose.body, .rotation = pose.body_angle},
        .wheels = std::array<WheelPose, 2>{WheelPose{pose.wheels[0], pose.wheel_angles[0]},
                                           WheelPose{pose.wheels[1], pose.wheel_angles[1]}}};
    car_.draw(renderer, car_pose);
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        wheels_[i].draw(renderer, Affine::place(pose.wheels[i], pose.wheel_angles[i], {1, 1}),
                        {.layer = draw_layer::WHEELS});
    renderer.end_frame();
    drawn_at_ = pose.body;
}

void GhostCar::draw(Renderer& renderer) const {
    if (!target_ || !drawn_at_) return;
    renderer.draw_sprite({.texture = &target_->texture(),
                          .position = *drawn_at_,
                          .tint = TINT,
                          .size = {2.0 * reach_, 2.0 * reach_}},
                         {.layer = draw_layer::GHOST});
}

}  // namespace tarvenza
