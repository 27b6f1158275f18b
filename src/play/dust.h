#pragma once
// Dust kicked up by the wheels: while a tyre spins hard against the ground, a puff of soft
// dots is thrown back and up from under it and left hanging in the world behind the car.
#include <array>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/particle_emitter.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Renderer;

// One wheel as the dust sees it, in world pixels.
struct DustWheel {
    Vec2 center{};
    double radius = 0.0;
    bool touching = false;
    double angular_velocity = 0.0;  // rad/s
};

class Dust {
public:
    static constexpr int WHEELS = 2;  // rear, front
    // Below this rim speed (px/s) a rolling tyre throws nothing; only spin and speed do.
    static constexpr double MIN_RIM_SPEED = 160.0;
    static constexpr Color DEFAULT_COLOR{0.85f, 0.66f, 0.42f, 1.0f};

    // The colour is the art's `dust`.
    explicit Dust(const Json& art);

    // Every physics step, for each wheel.
    void step(int wheel, const DustWheel& w, bool run_over);
    // Once per frame.
    void update(double frame_dt);
    // In world space, above the car.
    void draw(Renderer& renderer) const;

    const ParticleEmitter& emitter(int wheel) const;

    // Whether a wheel in this state throws dust.
    static bool throws(const DustWheel& w, bool run_over);
    // The puff of one wheel; the seed keeps the two wheels' puffs from looking alike.
    static EmitterConfig config(Color color, std::uint64_t seed);

private:
    explicit Dust(Color color);

    std::array<ParticleEmitter, WHEELS> emitters_;
};

}  // namespace tarvenza
