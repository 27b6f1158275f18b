/*
 * Checks when a wheel throws dust and how the puffs look and move. A test hands a wheel state to
 * step() for wheel 0 or 1, lets time pass with update(), and then reads that wheel's particle
 * emitter.
 */
#include "play/dust.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvenza {
namespace {

constexpr double RADIUS = 20.0;
const Vec2 CENTER{500, 300};

DustWheel wheel(bool touching, double angular_velocity) {
    return {.center = CENTER,
            .radius = RADIUS,
            .touching = touching,
            .angular_velocity = angular_velocity};
}

// Half a second of physics steps and frames with the wheel held in one state.
int dust_after(const DustWheel& w, bool run_over = false) {
    // 30 frames of 1/60 s make the half second. Wheel 1 stays still throughout, so particles there
    // would mean that one wheel's state leaked into the other's emitter.
    Dust dust(Json::object());
    for (int frame = 0; frame < 30; ++frame) {
        dust.step(0, w, run_over);
        dust.step(1, wheel(false, 0), false);
        dust.update(1.0 / 60.0);
    }
    EXPECT_EQ(dust.emitter(1).alive_count(), 0) << "the still front wheel";
    return dust.emitter(0).alive_count();
}

TEST(Dust, OnlyATyreSpinningAgainstTheGroundThrowsDust) {
    struct Case {
        const char* name;
        DustWheel wheel;
        bool run_over;
        bool throws;
    };
    // What counts is the speed at the rim, in either direction: 30 * 20 = 600 throws dust, while 5
    // * 20 = 100 and 7.9 * 20 = 158 do not.
    const Case cases[] = {
        {"spinning in place on the ground", wheel(true, 30), false, true},
        {"spinning backward on the ground", wheel(true, -30), false, true},
        {"spinning in the air", wheel(false, 30), false, false},
        {"rolling slowly on the ground", wheel(true, 5), false, false},
        {"just under the rim speed", wheel(true, 7.9), false, false},
        {"spinning after the run is over", wheel(true, 30), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dust::throws(c.wheel, c.run_over), c.throws);
        EXPECT_EQ(dust_after(c.wheel, c.run_over) > 0, c.throws);
    }
}

TEST(Dust, PuffsStartUnderTheTyreThrownBackAndUpInTheArtsColour) {
    Dust dust(Json{{"dust", {0.2, 0.3, 0.4}}});
    dust.step(0, wheel(true, 30), false);
    dust.update(0.2);
    const ParticleEmitter& e = dust.emitter(0);
    // Y grows downward, so the puffs start at (500, 316), 16 below the wheel's centre.
    EXPECT_EQ(e.position(), (CENTER + Vec2{0, 0.8 * RADIUS}));
    EXPECT_EQ(e.config().color, (Color{0.2f, 0.3f, 0.4f, 1.0f}));

    const double heading = Vec2{-1, -0.6}.angle();
    int seen = 0;
    for (const ParticleEmitter::Particle& p : e.particles()) {
        if (!p.alive) continue;
        ++seen;
        // The remainder brings the difference into the range from -pi to pi, so two directions on
        // either side of the half turn still compare as close.
        double off = std::remainder(p.velocity.angle() - heading, 2 * std::numbers::pi);
        EXPECT_LE(std::abs(off), 15.0 * std::numbers::pi / 180.0 + 1e-9);
        EXPECT_LT(p.velocity.y, 0.0) << "rises";
        EXPECT_LT(p.velocity.x, 0.0) << "thrown backward";
    }
    // Without this the loop would pass even if no particle were alive.
    EXPECT_GT(seen, 0);
}

TEST(Dust, PuffsStayInTheWorldAsTheCarDrivesOn) {
    Dust dust(Json::object());
    dust.step(0, wheel(true, 30), false);
    dust.update(0.1);
    // A copy, not a reference, so it keeps the old position while the emitter moves on.
    const ParticleEmitter::Particle first = dust.emitter(0).particles()[0];
    ASSERT_TRUE(first.alive);
    DustWheel ahead = wheel(true, 30);
    // If particles were carried along with the wheel, this one would jump by about 400, far above
    // the limit of 5.
    ahead.center.x += 400;
    dust.step(0, ahead, false);
    dust.update(1.0 / 120.0);
    // The particle moved by its own speed only, not with the wheel.
    EXPECT_LT((dust.emitter(0).particles()[0].position - first.position).length(), 5.0);
}

}  // namespace
}  // namespace tarvenza
