/*
 * Places each child by its current minimum size; an oversized one overhangs both sides equally.
 */
#include "ui/kit/center.h"

namespace tarvenza {

void Center::arrange() {
    for (const auto& c : children()) {
        const Vec2 m = c->minimum_size();
        c->set_rect({(size().x - m.x) * 0.5, (size().y - m.y) * 0.5, m.x, m.y});
    }
}

}  // namespace tarvenza
