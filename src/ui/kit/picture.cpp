/*
 * Draws a texture about the centre of the control, scaled by a single factor so its proportions
 * hold.
 */
#include "ui/kit/picture.h"

#include <algorithm>

#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

Picture::Picture(TexturePtr texture) : texture_(std::move(texture)) {
    set_mouse_filter(MouseFilter::Ignore);
}

Vec2 Picture::fitted_size() const {
    // The sizes are divisors below, so an empty texture must leave here.
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {};
    const Vec2 natural = texture_->size();
    // A 200 by 100 texture in a 100 by 100 control gives min(0.5, 1) = 0.5, drawn 100 by 50.
    const double k = std::min(size().x / natural.x, size().y / natural.y);
    return natural * std::max(k, 0.0);
}

void Picture::draw_self(Renderer& renderer, const DrawContext& context) const {
    const Vec2 fitted = fitted_size();
    if (fitted.x <= 0.0 || fitted.y <= 0.0) return;
    Sprite sprite;
    sprite.texture = texture_.get();
    sprite.position = context.point(size() * 0.5);
    sprite.rotation = context.angle();
    sprite.size = fitted * context.magnification();
    sprite.tint = context.fade(modulate_);
    renderer.draw_sprite(sprite, {.layer = context.layer});
}

}  // namespace tarvenza
