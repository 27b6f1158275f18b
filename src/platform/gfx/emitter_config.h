#pragma once
// Everything that shapes one particle emitter, filled in like a Box2D definition: every field
// has a usable default, so a config names only what makes its effect.
#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/life_ramp.h"

namespace tarvenza {

class Texture;

// Each particle draws its own value uniformly in [min, max).
struct ValueRange {
    double min = 0.0;
    double max = 0.0;
};

// Local particles are carried by the emitter: moving or turning it moves the whole cloud.
// World particles are left in the emitter's parent space where they were born, so a moving
// emitter leaves a trail (dust behind a wheel).
enum class ParticleSpace { Local, World };

struct EmitterConfig {
    // The pool: never more than this many alive, and this many born per cycle.
    int amount = 8;
    // Seconds each particle lives; one emission cycle lasts as long.
    double lifetime = 1.0;
    // Seconds simulated when the emitter starts, so it opens mid-flow (a screen already full).
    double pre_run = 0.0;
    // Emits one cycle and then stops (a burst); otherwise cycles for as long as it emits.
    bool one_shot = false;
    // The share of each cycle's particles released together at its start; the rest follow
    // evenly spaced through the cycle.
    double explosiveness = 0.0;
    bool emitting = true;

    // Particles are born uniformly inside this box, in the emitter's own frame.
    Vec2 box_center{};
    Vec2 box_half_extents{};
    // Initial heading: `direction` turned by up to `spread` degrees to either side.
    Vec2 direction{1.0, 0.0};
    double spread = 45.0;
    ValueRange speed{};    // px/s
    ValueRange damping{};  // px/s lost each second, along the velocity; never reverses it
    Vec2 gravity{};        // px/s², in the particles' space (screen y grows downward)

    // Diameter in pixels at birth, times the curve over the life.
    ValueRange size{4.0, 4.0};
    SizeCurve size_curve = 1.0;
    // Every particle's colour is `color` times the ramp over its life.
    Color color = Color::white();
    ColorRamp color_ramp = Color::white();

    ParticleSpace space = ParticleSpace::Local;
    Blend blend = Blend::Alpha;
    // Drawn stretched over each particle's square; none draws a soft round dot.
    const Texture* texture = nullptr;
    // The same seed gives the same particles, frame for frame.
    std::uint64_t seed = 0;
};

}  // namespace tarvenza
