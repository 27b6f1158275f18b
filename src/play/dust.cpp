/*
 * Runs one particle emitter per wheel. The physics step decides for each wheel whether it throws
 * dust and moves its emitter under the tyre, while the frame update ages both puffs and draw puts
 * them on the dust layer. Emitters start switched off, so nothing appears until a step turns one
 * on.
 */
#include "play/dust.h"

#include <cmath>
#include <cstddef>

#include "look/draw_layer.h"
#include "world/art_colors.h"

namespace tarvenza {

Dust::Dust(const Json& art) : Dust(art_color(art, "dust", DEFAULT_COLOR)) {}

Dust::Dust(Color color)
    : emitters_{ParticleEmitter(config(color, 1)), ParticleEmitter(config(color, 2))} {}

EmitterConfig Dust::config(Color color, std::uint64_t seed) {
    return {.amount = 36,
            .lifetime = 0.9,
            .emitting = false,
            .direction = {-1.0, -0.6},
            .spread = 15.0,
            .speed = {60, 190},
            .damping = {40, 90},
            // Negative on screen is up: the dust rises as it drifts off.
            .gravity = {0, -30},
            .size = {7, 18},
            .size_curve = {{0.0, 0.4}, {1.0, 1.6}},
            .color = color,
            .color_ramp = {{0.0, Color::white().with_alpha(0.55f)},
                           {1.0, Color::white().with_alpha(0.0f)}},
            .space = ParticleSpace::World,
            .seed = seed};
}

bool Dust::throws(const DustWheel& w, bool run_over) {
    // Spin in either direction counts. With a 40 px radius the wheel must turn faster than 4
    // rad/s, since 4 * 40 is exactly the 160 limit.
    return w.touching && !run_over && std::abs(w.angular_velocity) * w.radius > MIN_RIM_SPEED;
}

void Dust::step(int wheel, const DustWheel& w, bool run_over) {
    // The index is not checked: it must be 0 or 1.
    ParticleEmitter& e = emitters_[static_cast<std::size_t>(wheel)];
    const bool on = throws(w, run_over);
    // A wheel that stops throwing leaves its emitter where it last was.
    e.set_emitting(on);
    // Under the tyre, where it bites the ground.
    if (on) e.set_transform(w.center + Vec2{0.0, 0.8 * w.radius});
}

void Dust::update(double frame_dt) {
    for (ParticleEmitter& e : emitters_) e.update(frame_dt);
}

void Dust::draw(Renderer& renderer) const {
    for (const ParticleEmitter& e : emitters_) e.draw(renderer, draw_layer::DUST);
}

const ParticleEmitter& Dust::emitter(int wheel) const {
    return emitters_[static_cast<std::size_t>(wheel)];
}

}  // namespace tarvenza
