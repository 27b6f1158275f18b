#pragma once
// The particle emitters the game's screens describe (the backdrop's motes and snow, a wheel's
// dust, the garage's upgrade burst), as fixtures for the emitter's tests and benchmarks.
#include "platform/gfx/emitter_config.h"

namespace tarvenza::test::emitters {

// The backdrop's drifting motes: a screen kept full from the first frame.
inline EmitterConfig motes() {
    return {.amount = 70,
            .lifetime = 9.0,
            .pre_run = 9.0,
            .box_half_extents = {640, 360},
            .direction = {-1.0, -0.2},
            .spread = 40.0,
            .speed = {8, 26},
            .gravity = {0, -2},
            .size = {1.2, 3.2},
            .color = {1.0f, 0.88f, 0.6f, 1.0f},
            .color_ramp = {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 0.55f}}, {1.0, {1, 1, 1, 0}}},
            .blend = Blend::Additive,
            .seed = 11};
}

inline EmitterConfig snow() {
    return {.amount = 160,
            .lifetime = 7.0,
            .pre_run = 7.0,
            .box_center = {768, -20},
            .box_half_extents = {896, 10},
            .direction = {-0.4, 1.0},
            .spread = 20.0,
            .speed = {40, 90},
            .gravity = {0, 6},
            .size = {1.5, 4.0},
            .color = Color::white().with_alpha(0.85f),
            .color_ramp = {{0.0, {1, 1, 1, 0}}, {0.15, {1, 1, 1, 0.9f}}, {1.0, {1, 1, 1, 0.6f}}},
            .seed = 12};
}

// Thrown back and up from under a spinning tyre and left behind in the world.
inline EmitterConfig dust() {
    const Color earth{0.85f, 0.66f, 0.42f, 1.0f};
    return {.amount = 36,
            .lifetime = 0.9,
            .direction = {-1.0, -0.6},
            .spread = 15.0,  // a 30° fan
            .speed = {60, 190},
            .damping = {40, 90},
            .gravity = {0, -30},
            .size = {7, 18},
            .size_curve = {{0.0, 0.4}, {1.0, 1.6}},
            .color_ramp = {{0.0, earth.with_alpha(0.55f)}, {1.0, earth.with_alpha(0.0f)}},
            .space = ParticleSpace::World,
            .seed = 13};
}

// The garage's upgrade burst.
inline EmitterConfig sparkles() {
    return {.amount = 60,
            .lifetime = 0.9,
            .one_shot = true,
            .explosiveness = 0.95,
            .box_center = {0, -80},
            .box_half_extents = {220, 40},
            .direction = {0, -1},
            .spread = 70.0,
            .speed = {180, 420},
            .gravity = {0, 600},
            .size = {4, 9},
            .color_ramp = {{0.0, {1.0f, 0.9f, 0.6f, 1}}, {1.0, {1.0f, 0.74f, 0.16f, 0}}},
            .seed = 14};
}

}  // namespace tarvenza::test::emitters
