/*
 * Works out which middle part of the texture has the box's aspect, and draws that part stretched
 * over the whole box as one sprite.
 */
#include "ui/screens/cover_picture.h"

#include <algorithm>

#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

CoverPicture::CoverPicture(TexturePtr texture) : Picture(std::move(texture)) {}

Rect CoverPicture::shown_region() const {
    // These checks also keep the divisions below from a zero size; draw_self() draws nothing for
    // the empty region.
    if (!texture() || texture()->width() <= 0 || texture()->height() <= 0) return {};
    if (size().x <= 0.0 || size().y <= 0.0) return {};
    const Vec2 picture = texture()->size();
    // The largest part of the picture with the box's aspect, about its middle.
    const double k = std::min(picture.x / size().x, picture.y / size().y);
    // A picture of 400 by 200 in a box of 100 by 100 gives k = 2, so a part of 200 by 200 starting
    // at x = 100.
    const Vec2 part = size() * k;
    return {(picture.x - part.x) * 0.5, (picture.y - part.y) * 0.5, part.x, part.y};
}

void CoverPicture::draw_self(Renderer& renderer, const DrawContext& context) const {
    const Rect region = shown_region();
    if (region.w <= 0.0 || region.h <= 0.0) return;
    Sprite sprite;
    sprite.texture = texture().get();
    sprite.position = context.point(size() * 0.5);
    sprite.rotation = context.angle();
    sprite.region = region;
    sprite.size = size() * context.magnification();
    sprite.tint = context.fade(modulate());
    renderer.draw_sprite(sprite, {.layer = context.layer});
}

}  // namespace tarvenza
