/*
 * Draws a head from the shared portrait cache in the largest centred square that fits.
 */
#include "ui/overlays/portrait_view.h"

#include <algorithm>

namespace tarvenza {

PortraitView::PortraitView(PortraitCache& cache, Json look)
    : cache_(&cache), look_(std::move(look)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void PortraitView::draw_self(Renderer& renderer, const DrawContext& context) const {
    const double side = std::min(size().x, size().y);
    // Only the centre goes through the context; a 120 by 80 control keeps a side of 80.
    const Vec2 centre = context.point(size() * 0.5);
    cache_->draw(renderer, look_, {centre.x - side * 0.5, centre.y - side * 0.5, side, side},
                 context.state());
}

}  // namespace tarvenza
