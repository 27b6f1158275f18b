/*
 * Draws a car once into an off-screen picture and then shows that picture, so later frames cost
 * one textured rectangle. The constructor sets up the visual and sizes the control from its
 * bounds. Nothing shows until render_pending has run bake between frames, and the points offered
 * for placing the car come from the same bounds.
 */
#include "ui/overlays/car_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/renderer.h"

namespace tarvenza {

CarPicture::CarPicture(const UIContext& ui, const Look& look, double scale) : scale_(scale) {
    set_mouse_filter(MouseFilter::Ignore);
    visual_.setup(ui.content, ui.textures, ui.font, look.car, look.levels, look.paint, look.livery,
                  true);
    const Rect box = visual_.bounds();
    set_min_size(box.size() * scale_);
    set_size(box.size() * scale_);
}

Vec2 CarPicture::stand_point() const {
    const Rect box = visual_.bounds();
    const Vec2 rear = visual_.rest_wheel_pos(CarGeometry::REAR);
    // Subtracting the box's corner turns the visual's coordinates into the control's: a wheel at x
    // 30 in a box starting at -50 lies 80 in, or 40 at scale 0.5.
    return Vec2{rear.x - box.x, rear.y + visual_.params().radius - box.y} * scale_;
}

Vec2 CarPicture::middle_point() const {
    const Rect box = visual_.bounds();
    const Vec2 rear = visual_.rest_wheel_pos(CarGeometry::REAR);
    const Vec2 front = visual_.rest_wheel_pos(CarGeometry::FRONT);
    // Y grows downwards, so the larger wheel centre plus the radius is the lowest contact.
    const double ground = std::max(rear.y, front.y) + visual_.params().radius;
    return Vec2{(rear.x + front.x) * 0.5 - box.x, ground - box.y} * scale_;
}

void CarPicture::render_pending(Renderer& renderer) {
    if (!stale_) return;
    // Cleared first, so the picture is made a single time.
    stale_ = false;
    bake(renderer, visual_, scale_, picture_);
}

void CarPicture::bake(Renderer& renderer, CarVisual& visual, double scale,
                      std::optional<RenderTarget>& picture) {
    const Rect box = visual.bounds();
    const double k = scale * renderer.canvas_fit().scale;
    // Rounded up so no edge is cut, and at least one pixel: 200.5 units at k 0.75 give 151.
    const int w = std::max(1, static_cast<int>(std::ceil(box.w * k)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.h * k)));
    picture.emplace(w, h);
    renderer.begin_frame(*picture, Color{0, 0, 0, 0});
    renderer.set_space(Space::Screen);
    visual.draw(renderer, {.chassis = {.position = Vec2{-box.x, -box.y} * k, .scale = {k, k}}}, {});
    renderer.end_frame();
}

void CarPicture::draw_self(Renderer& renderer, const DrawContext& context) const {
    if (!picture_) return;
    const Vec2 a = context.point({0, 0}), b = context.point(size());
    const Rect box{a.x, a.y, b.x - a.x, b.y - a.y};
    renderer.draw_rect(box, tint_, context.state(), &picture_->texture());
    // A tint above 1 brightens (the flash of a fresh upgrade): the picture added once more at
    // the excess, since a drawn colour cannot go past white.
    const Color excess{std::max(tint_.r - 1.0f, 0.0f), std::max(tint_.g - 1.0f, 0.0f),
                       std::max(tint_.b - 1.0f, 0.0f), std::min(tint_.a, 1.0f)};
    // A red tint of 1.4 adds the picture again at 0.4 red.
    if (excess.r > 0.0f || excess.g > 0.0f || excess.b > 0.0f)
        renderer.draw_rect(box, excess, context.state(Blend::Additive), &picture_->texture());
}

}  // namespace tarvenza
