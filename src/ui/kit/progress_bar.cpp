#include "ui/kit/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/mesh_data.h"

namespace tarvenza {

ProgressBar::ProgressBar(double ratio, ProgressLook look) : look_(look) {
    set_mouse_filter(MouseFilter::Ignore);
    set_ratio(ratio);
}

void ProgressBar::set_ratio(double ratio) {
    ratio_ = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
}

void ProgressBar::draw_self(Renderer& renderer, const DrawContext& context) const {
    const Vec2 s = size();
    const double r = s.y * 0.5;
    MeshData& m = mesh_.start();
    m.add_rounded_rect({0, 0, s.x, s.y}, r, look_.track);
    // The fill never gets narrower than its own rounded ends, so a small share stays a pill.
    if (ratio_ > 0.0) m.add_rounded_rect({0, 0, std::max(s.x * ratio_, s.y), s.y}, r, look_.fill);
    mesh_.draw(renderer, context);
}

}  // namespace tarvenza
