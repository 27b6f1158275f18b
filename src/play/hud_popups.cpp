/*
 * Shows short messages as centred text whose size, height and opacity follow from their age alone.
 * The owner adds a message, passes in the elapsed seconds to age them, and draws; a message goes
 * once its age reaches LIFE. Its slot is fixed on arrival, so the others keep their place when an
 * earlier one goes.
 */
#include "play/hud_popups.h"

#include <algorithm>
#include <cmath>

#include "look/draw_layer.h"
#include "platform/base/ease.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {

constexpr float BIG_SIZE = 56.0f;
constexpr float SIZE = 44.0f;
constexpr double START_SCALE = 0.3;
constexpr double PEAK_SCALE = 1.15;
// Each glyph size is an atlas of its own: the animated sizes snap to this step, so a pop-in
// makes a handful of atlases once instead of one per frame's size.
constexpr double SIZE_STEP = 4.0;

}  // namespace

HudPopups::Look HudPopups::look_at(double age) {
    Look look;
    if (age < GROW) {
        // Back easing overshoots 1 before it settles there, so the scale briefly passes PEAK_SCALE
        // and meets the next branch at it.
        const double t = Ease{EaseCurve::Back, EaseDirection::Out}.apply(age / GROW);
        look.scale = START_SCALE + (PEAK_SCALE - START_SCALE) * t;
    } else if (age < GROW + SETTLE) {
        look.scale = PEAK_SCALE + (1.0 - PEAK_SCALE) * (age - GROW) / SETTLE;
    }
    // Negative until settling ends, which the clamp turns into no rise. At age 1.39 it is 1.15, so
    // the rise is complete, the fade is 0.15 s in and the opacity is 0.5.
    const double held = age - GROW - SETTLE;
    look.rise = RISE * std::clamp(held / RISE_TIME, 0.0, 1.0);
    const double fading = held - HOLD;
    look.opacity = fading > 0.0 ? std::clamp(1.0 - fading / FADE, 0.0, 1.0) : 1.0;
    return look;
}

void HudPopups::add(std::string text, Color color, bool big) {
    popups_.push_back({std::move(text), color, big, static_cast<int>(popups_.size()), 0.0});
}

void HudPopups::update(double seconds) {
    for (Popup& p : popups_) p.age += seconds;
    std::erase_if(popups_, [](const Popup& p) { return p.age >= LIFE; });
}

double HudPopups::top_of(std::size_t i, double canvas_height) const {
    return canvas_height * TOP + STACK * popups_[i].slot;
}

void HudPopups::draw(Renderer& r, Font& font, Vec2 canvas) const {
    for (std::size_t i = 0; i < popups_.size(); ++i) {
        const Popup& p = popups_[i];
        const Look look = look_at(p.age);
        const double base = p.big ? BIG_SIZE : SIZE;
        // At scale 0.3 a normal popup wants 13.2 and gets 12.
        const double size =
            std::max(SIZE_STEP, std::round(base * look.scale / SIZE_STEP) * SIZE_STEP);
        const TextStyle style{
            .size = static_cast<float>(size),
            .embolden = 0.75f,
            .outline = 4.0f,
            .outline_color = Color::black().with_alpha(static_cast<float>(0.7 * look.opacity))};
        const Vec2 centre{canvas.x * 0.5, top_of(i, canvas.y) + BOX.y * 0.5 - look.rise};
        r.draw_text(font, p.text, centre, style,
                    p.color.with_alpha(static_cast<float>(p.color.a * look.opacity)), {0.5, 0.5},
                    {.layer = draw_layer::HUD + 3});
    }
}

}  // namespace tarvenza
