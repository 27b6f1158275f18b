#include "ui/kit/ui_fx.h"

#include <functional>

#include "platform/base/tween.h"

namespace tarvenza {

namespace {

// The animated properties of a control, as the tweens read and write them.
std::function<Vec2()> scale_of(Control& c) {
    return [&c] { return c.scale(); };
}
std::function<void(const Vec2&)> set_scale_of(Control& c) {
    return [&c](const Vec2& s) { c.set_scale(s); };
}

}  // namespace

void UIFx::press(const UIContext& ui, Control& c) {
    c.center_pivot();
    ui.play(Tween(c.lifetime())
                .to<Vec2>(scale_of(c), set_scale_of(c), {PRESS_SCALE, PRESS_SCALE}, PRESS_IN)
                .to<Vec2>(scale_of(c), set_scale_of(c), {1.0, 1.0}, PRESS_OUT,
                          {EaseCurve::Back, EaseDirection::InOut}));
}

}  // namespace tarvenza
