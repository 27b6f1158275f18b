// Particle emitters: the schedule that fills and recycles the pool, the motion of each particle,
// its looks over its life, and one batch of quads per emitter that allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/particle_emitter.h"
#include "platform/gfx/renderer.h"
#include "support/allocation_counter.h"
#include "support/game_emitters.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {
namespace {

using namespace test::emitters;

using Particle = ParticleEmitter::Particle;

constexpr double FRAME = 1.0 / 60.0;

// One particle, born on the first update, with nothing random about it.
EmitterConfig lone(Vec2 direction, double speed, Vec2 gravity, double damping) {
    // The explosiveness of 1 releases the single particle at once, and one_shot keeps a second
    // from following. Equal ends of the speed and damping ranges and a zero spread leave no room
    // for chance, and 100 seconds outlasts each test that uses it.
    return {.amount = 1,
            .lifetime = 100.0,
            .one_shot = true,
            .explosiveness = 1.0,
            .direction = direction,
            .spread = 0.0,
            .speed = {speed, speed},
            .damping = {damping, damping},
            .gravity = gravity,
            .size = {10, 10}};
}

// The reference points into the emitter's own pool, so it lasts no longer than the emitter, and
// later updates change what it shows.
const Particle& first_alive(const ParticleEmitter& e) {
    for (const Particle& p : e.particles())
        if (p.alive) return p;
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and a static dead particle returned, which the caller can still read.
    static const Particle none{};
    ADD_FAILURE() << "no particle alive";
    return none;
}

// Cross over dot gives the signed angle whatever the lengths of the two vectors, and dropping the
// sign measures to either side. The result is in radians, from 0 to pi.
double angle_between(Vec2 a, Vec2 b) { return std::abs(std::atan2(a.cross(b), a.dot(b))); }

TEST(LifeRamp, InterpolatesBetweenStopsAndHoldsPastTheEnds) {
    const SizeCurve growing = {{1.0, 1.6}, {0.0, 0.4}};  // out of order on purpose
    const ColorRamp glow = {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 0.55f}}, {1.0, {1, 0, 1, 0}}};
    // A plain number makes a curve that holds that value for the whole life.
    const SizeCurve flat = 2.5;
    // At exactly 0.5 the earlier of the two stops wins, so the table expects 0 there and 1 only
    // after it.
    const SizeCurve step = {{0.0, 0.0}, {0.5, 0.0}, {0.5, 1.0}, {1.0, 1.0}};
    struct Case {
        double life, size, alpha, green, stepped;
    };
    // Life 0.5 lies 0.2 / 0.7 of the way from the stop at 0.3 to the one at 1.0, so alpha is 0.55
    // * 0.714 = 0.393 and green is 0.714. Size runs straight from 0.4 to 1.6: at 0.15 it is 0.4 +
    // 1.2 * 0.15 = 0.58. Lives below 0 or above 1 take the end values.
    const Case cases[] = {
        {-0.5, 0.4, 0.0, 1.0, 0.0},  {0.0, 0.4, 0.0, 1.0, 0.0},     {0.15, 0.58, 0.275, 1.0, 0.0},
        {0.3, 0.76, 0.55, 1.0, 0.0}, {0.5, 1.0, 0.393, 0.714, 0.0}, {0.65, 1.18, 0.275, 0.5, 1.0},
        {1.0, 1.6, 0.0, 0.0, 1.0},   {1.5, 1.6, 0.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        EXPECT_NEAR(growing.at(c.life), c.size, 1e-9);
        EXPECT_NEAR(glow.at(c.life).a, c.alpha, 1e-3);
        EXPECT_NEAR(glow.at(c.life).g, c.green, 1e-3);
        EXPECT_EQ(flat.at(c.life), 2.5);
        EXPECT_EQ(step.at(c.life), c.stepped) << "two stops at one moment make a step";
    }
}

// The count is checked before the first update, so the pool must be filled on construction.
// Afterwards a particle that dies has to be replaced within the same update, or the count would
// dip for a frame.
TEST(ParticleEmitter, PreRunFillsThePoolAndRecyclingKeepsItFull) {
    const double frames[] = {FRAME, 1.0 / 144.0, 0.05};
    for (const EmitterConfig& config : {motes(), snow()}) {
        for (const double dt : frames) {
            SCOPED_TRACE(testing::Message() << config.amount << " at dt " << dt);
            ParticleEmitter e(config);
            EXPECT_EQ(e.alive_count(), config.amount) << "full from the first frame";
            // Two lifetimes are long enough for the particles present at the start to have died
            // and been replaced, whatever the step.
            for (double t = 0; t < 2 * config.lifetime; t += dt) {
                e.update(dt);
                ASSERT_EQ(e.alive_count(), config.amount) << "at " << t;
            }
        }
    }
}

// The pool holds 36, so at one birth every 25 ms a lifetime is 0.9 s. Once a full lifetime has
// passed, births and deaths balance and the count stays at 36.
TEST(ParticleEmitter, ParticlesLiveTheirLifetimeAndEmittingOffLetsThemFinish) {
    ParticleEmitter e(dust());
    const double life = dust().lifetime;
    // Born one every lifetime / amount (25 ms): the first at once, then 17 more by 0.44 s.
    for (int i = 0; i < 44; ++i) e.update(0.01);
    EXPECT_EQ(e.alive_count(), 18);
    // Uneven steps, one of 1/30 s followed by two of 1/120 s, add up to 10 s. The number alive
    // must not depend on an even frame rate.
    for (int i = 0; i < 600; ++i) {
        e.update(i % 3 ? 1.0 / 120.0 : 1.0 / 30.0);
        ASSERT_LE(e.alive_count(), 36);
        for (const Particle& p : e.particles()) ASSERT_TRUE(!p.alive || p.age <= life + 1e-6);
    }
    EXPECT_EQ(e.alive_count(), 36);

    e.set_emitting(false);
    e.update(life * 0.5);
    EXPECT_GT(e.alive_count(), 0) << "the living ones carry on";
    // Together with the half lifetime before it, this passes the age limit even of a particle born
    // just before emitting was switched off.
    e.update(life * 0.5 + 0.01);
    EXPECT_EQ(e.alive_count(), 0);

    e.set_emitting(true);
    // At 25 ms apart, 0.3 s holds 12 births, or 13 depending on where the schedule stood. The
    // pause lasted over a lifetime, so making up for it would have filled the whole pool of 36.
    e.update(0.3);
    EXPECT_GE(e.alive_count(), 12) << "the schedule resumes";
    EXPECT_LE(e.alive_count(), 13) << "with no burst of catching up";
}

// The steps follow one cycle: the burst, 0.8 of a lifetime in which the last three are born, then
// past 1.2 lifetimes, when the burst has expired but the three late ones still live.
TEST(ParticleEmitter, ABurstReleasesItsExplosiveShareAtOnceThenStops) {
    ParticleEmitter e(sparkles());
    const double life = sparkles().lifetime;
    e.update(0.001);
    EXPECT_EQ(e.alive_count(), 57) << "95 % of 60 at once";
    e.update(life * 0.8);
    EXPECT_EQ(e.alive_count(), 60) << "the other three through the cycle";
    e.update(life * 0.4);
    EXPECT_FALSE(e.emitting()) << "one shot";
    EXPECT_EQ(e.alive_count(), 3) << "the burst has died and nothing replaced it";
    e.update(life);
    EXPECT_EQ(e.alive_count(), 0);
    // A long further wait shows that the cycle does not start again by itself.
    e.update(life * 3);
    EXPECT_EQ(e.alive_count(), 0);

    e.restart();
    e.update(0.001);
    EXPECT_EQ(e.alive_count(), 57) << "restart fires it again";

    // Built to wait for its moment (a landing): nothing until it is fired.
    EmitterConfig waiting = sparkles();
    waiting.emitting = false;
    ParticleEmitter held(waiting);
    held.update(0.5);
    EXPECT_EQ(held.alive_count(), 0);
    // A restart also turns emitting on, so an emitter configured to wait needs no separate
    // set_emitting call.
    held.restart();
    held.update(0.001);
    EXPECT_EQ(held.alive_count(), 57);
}

TEST(ParticleEmitter, ExplosivenessIsTheShareReleasedAtOnce) {
    // The counts are shares of 20: 0.95 gives 19. With a share of zero there is still one, because
    // the first particle on the regular schedule is born straight away.
    const std::pair<double, int> cases[] = {{0.0, 1}, {0.5, 10}, {0.95, 19}, {1.0, 20}};
    for (const auto& [explosiveness, at_once] : cases) {
        ParticleEmitter e({.amount = 20, .explosiveness = explosiveness});
        e.update(0.001);
        EXPECT_EQ(e.alive_count(), at_once) << explosiveness;
    }
}

// Spread is the largest angle to either side of the direction, in degrees. Directions need not
// have unit length: {-1, -0.6} is about 1.17 long, yet the speeds must stay within their own
// range.
TEST(ParticleEmitter, DirectionAndSpreadBoundTheInitialVelocities) {
    struct Case {
        Vec2 direction;
        double spread;
        ValueRange speed;
    };
    const Case cases[] = {
        {{0, -1}, 70, {180, 420}},
        {{-1, -0.6}, 30, {60, 190}},
        {{-0.4, 1}, 20, {40, 90}},
        {{1, 0}, 0, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
        ParticleEmitter e({.amount = 400,
                           .explosiveness = 1.0,
                           .box_center = {5, -3},
                           .box_half_extents = {20, 4},
                           .direction = c.direction,
                           .spread = c.spread,
                           .speed = c.speed,
                           .seed = 3});
        // A step this short births the whole pool but moves even the fastest particle only 420 *
        // 1e-9, less than the 1e-6 of slack below, so what is measured is the state at birth.
        e.update(1e-9);
        ASSERT_EQ(e.alive_count(), 400);
        double widest = 0.0;
        for (const Particle& p : e.particles()) {
            const double off = angle_between(c.direction, p.velocity) * 180 / std::numbers::pi;
            widest = std::max(widest, off);
            EXPECT_LE(off, c.spread + 1e-6);
            EXPECT_GE(p.velocity.length(), c.speed.min - 1e-6);
            EXPECT_LE(p.velocity.length(), c.speed.max + 1e-6);
            EXPECT_LE(std::abs(p.position.x - 5), 20 + 1e-6);
            // Plus 3 because the box is centred on y = -3.
            EXPECT_LE(std::abs(p.position.y + 3), 4 + 1e-6);
        }
        // The upper bound alone would pass if the particles bunched around the direction. Among
        // 400 of them the widest must come within a tenth of the limit, such as 63 of 70 degrees.
        EXPECT_GE(widest, c.spread * 0.9) << "the spread is used to both edges";
    }
}

TEST(ParticleEmitter, GravityAndDampingActAsIntegrated) {
    struct Case {
        const char* what;
        Vec2 direction;
        double speed;
        Vec2 gravity;
        double damping;
        double time;
        Vec2 position, velocity;
    };
    // Damping is a steady loss of speed per second, not a fraction of it: 100 slowed by 40 for 0.5
    // s leaves 80 and covers 50 - 5 = 45. From 50 at 190 the particle halts after 50 * 50 / (2 *
    // 190) = 6.58 and must stay there, since damping may not push it backward.
    const Case cases[] = {
        {"coasts", {1, 0}, 100, {}, 0, 0.5, {50, 0}, {100, 0}},
        {"falls", {1, 0}, 0, {0, 600}, 0, 0.5, {0, 75}, {0, 300}},
        {"thrown level, falls", {1, 0}, 100, {0, 200}, 0, 0.5, {50, 25}, {100, 100}},
        {"rises against gravity", {0, 1}, 0, {0, -30}, 0, 1.0, {0, -15}, {0, -30}},
        {"slows", {1, 0}, 100, {}, 40, 0.5, {45, 0}, {80, 0}},
        {"stops without reversing", {0, -1}, 50, {}, 190, 0.5, {0, -6.58}, {0, 0}},
        {"damping as strong as gravity holds it", {1, 0}, 0, {0, 100}, 100, 1.0, {0, 0}, {0, 0}},
    };
    // Stepping costs some accuracy in position: in the fall to a speed of 300, half a step's
    // travel is 300 / 120 / 2 = 1.25, within the 1.5 allowed. Velocity changes by the same amount
    // each step, so it is held to 1e-6.
    constexpr double STEP = 1.0 / 120.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleEmitter e(lone(c.direction, c.speed, c.gravity, c.damping));
        // Rounded because the quotient may land just under a whole number, and cutting it off
        // would lose a step.
        for (int i = 0; i < std::lround(c.time / STEP); ++i) e.update(STEP);
        const Particle& p = first_alive(e);
        // The age equals the full time, so the update that births the particle also carries it
        // through that first step.
        EXPECT_NEAR(p.age, c.time, 1e-9);
        // Stepped: off the closed form by no more than one step's worth.
        EXPECT_NEAR(p.position.x, c.position.x, 1.5);
        EXPECT_NEAR(p.position.y, c.position.y, 1.5);
        EXPECT_NEAR(p.velocity.x, c.velocity.x, 1e-6);
        EXPECT_NEAR(p.velocity.y, c.velocity.y, 1e-6);
    }
}

TEST(ParticleEmitter, SizeCurveAndColourRampFollowTheLife) {
    EmitterConfig config = dust();
    // One particle released at once, so its age is simply the time passed since the start.
    config.amount = 1;
    config.explosiveness = 1.0;
    config.size = {10, 10};
    config.color = {1, 1, 1, 0.5f};
    ParticleEmitter e(config);
    struct Case {
        const char* when;
        double age, size, alpha;
    };
    const double life = config.lifetime;
    // The alphas combine the emitter's 0.5 with the ramp: 0.5 * 0.55 = 0.275 at birth and half
    // that in the middle. Birth and death are taken a nanosecond inside the life, because at the
    // very end the particle would be recycled.
    const Case cases[] = {
        {"birth", 1e-9, 4.0, 0.275},
        {"middle", life / 2, 10.0, 0.1375},
        {"death", life - 1e-9, 16.0, 0.0},
    };
    double age = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The ages in the table count from birth, while update takes the time since the last call,
        // so only the difference is passed.
        e.update(c.age - age);
        age = c.age;
        const Particle& p = first_alive(e);
        EXPECT_NEAR(e.size_of(p), c.size, 1e-6);
        EXPECT_NEAR(e.color_of(p).a, c.alpha, 1e-6) << "the emitter's colour times the ramp";
        EXPECT_NEAR(e.color_of(p).r, 0.85, 1e-6);
    }
}

// The trail records the position of every slot on every frame, dead ones included, and is compared
// exactly. The second comparison guards against a seed that is ignored, which would pass the
// first.
TEST(ParticleEmitter, TheSameSeedGivesTheSameParticles) {
    const auto run = [](std::uint64_t seed) {
        EmitterConfig config = dust();
        config.seed = seed;
        ParticleEmitter e(config);
        std::vector<Vec2> trail;
        for (int i = 0; i < 200; ++i) {
            e.set_transform({i * 4.0, 300 + std::sin(i * 0.1) * 20});
            e.update(1.0 / 120.0);
            for (const Particle& p : e.particles()) trail.push_back(p.position);
        }
        return trail;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));

    ParticleEmitter e(sparkles());
    e.update(0.1);
    // Copied, because the emitter goes on changing its pool in the updates that follow.
    const std::vector<Particle> first(e.particles().begin(), e.particles().end());
    e.update(0.5);
    e.restart();
    // The step has to match the one taken before the copy, since the positions are compared
    // without tolerance.
    e.update(0.1);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(e.particles()[i].position, first[i].position) << "restart starts the seed over";
}

TEST(ParticleEmitter, AWorldEmitterThrowsAlongItsTurn) {
    // A quarter turn clockwise on screen: thrown "right" comes out downward.
    EmitterConfig config = lone({1, 0}, 100, {}, 0);
    config.space = ParticleSpace::World;
    ParticleEmitter e(config);
    // Set before the first update, because a world particle takes the emitter's place and turn
    // when it is born. With y pointing down, {1, 0} turns to {0, 1}, and 0.1 s at speed 100
    // carries it from y = 20 to 30.
    e.set_transform({50, 20}, std::numbers::pi / 2);
    e.update(0.1);
    const Particle& p = first_alive(e);
    EXPECT_NEAR(p.velocity.x, 0, 1e-9);
    EXPECT_NEAR(p.velocity.y, 100, 1e-9);
    EXPECT_NEAR(p.position.x, 50, 1e-9);
    EXPECT_NEAR(p.position.y, 30, 1e-9);
}

constexpr Color CLEAR{0, 0, 0, 0};

class ParticleDrawTest : public OffscreenCanvasTest {
protected:
    // A fatal failure inside a helper only leaves that helper; the wrapper makes it end SetUp as
    // well, so no test runs on a canvas that failed to open.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(96, 48)); }

    Image render(const ParticleEmitter& e, const Affine& view = Affine::identity()) {
        return OffscreenCanvasTest::render([&](Renderer& r) { e.draw(r, 0, view); });
    }

    // The coverage-weighted centre of what was drawn.
    static Vec2 centroid(const Image& img) {
        // Pixel centres lie at half coordinates, so a dot centred on 24 weighs pixels 23 and 24
        // equally and averages 23.5 and 24.5 to 24. An empty picture gives {-1, -1}, which is off
        // the canvas and fails the position checks.
        Vec2 sum{};
        double weight = 0.0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const double a = img.pixel(x, y).a;
                sum += Vec2{x + 0.5, y + 0.5} * a;
                weight += a;
            }
        return weight > 0 ? sum / weight : Vec2{-1, -1};
    }
};

TEST_F(ParticleDrawTest, LocalParticlesMoveWithTheEmitterAndWorldOnesStayBehind) {
    struct Case {
        ParticleSpace space;
        double drawn_x;
    };
    const Case cases[] = {{ParticleSpace::Local, 72}, {ParticleSpace::World, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space == ParticleSpace::Local ? "local" : "world");
        // With no speed and no gravity the particle cannot move by itself, so a shift in the
        // picture comes from the emitter alone.
        EmitterConfig config = lone({1, 0}, 0, {}, 0);
        config.space = c.space;
        ParticleEmitter e(config);
        e.set_transform({24, 24});
        e.update(FRAME);
        const Vec2 born = centroid(render(e));
        EXPECT_NEAR(born.x, 24, 0.5);
        EXPECT_NEAR(born.y, 24, 0.5);
        // Moved after the birth: a local particle is drawn at the new place, 72, and a world one
        // stays at 24.
        e.set_transform({72, 24});
        e.update(FRAME);
        const Vec2 later = centroid(render(e));
        EXPECT_NEAR(later.x, c.drawn_x, 0.5);
        EXPECT_NEAR(later.y, 24, 0.5);
    }
}

TEST_F(ParticleDrawTest, OneEmitterIsOneDrawCallOfSoftDotsThroughTheView) {
    EmitterConfig config = lone({1, 0}, 0, {}, 0);
    config.size = {16, 16};
    ParticleEmitter one(config);
    one.set_transform({24, 24});
    one.update(FRAME);
    // The view doubles the stage: the dot lands at (48, 24) and is 32 pixels across.
    const Image img = render(one, Affine::scaling({2, 2}) * Affine::translation({0, -12}));
    EXPECT_NEAR(centroid(img).x, 48, 0.5);
    EXPECT_NEAR(centroid(img).y, 24, 0.5);
    EXPECT_GT(img.pixel(48, 24).a, 0.95f) << "solid in the middle";
    EXPECT_GT(img.pixel(48 + 10, 24).a, 0.05f);
    EXPECT_LT(img.pixel(48 + 10, 24).a, img.pixel(48 + 4, 24).a) << "fading outward";
    EXPECT_LT(img.pixel(48 + 15, 24).a, 0.05f) << "nothing at the rim";
    // Twelve across and twelve down is about 17 from the centre, beyond the radius of 16 but still
    // inside the square quad, so only a round dot leaves this pixel clear.
    EXPECT_LT(img.pixel(48 + 12, 24 + 12).a, 0.01f) << "round, not square";

    // Drawn without an update, as snow fills its pool on construction. Its 160 flakes take four
    // vertices each and must share a single draw call.
    ParticleEmitter many(snow());
    render(many);
    const FrameStats stats = renderer_->last_frame_stats();
    EXPECT_EQ(stats.draw_calls, 1);
    EXPECT_EQ(stats.vertices, 4 * 160);
}

TEST_F(ParticleDrawTest, ASteadyUpdateAndDrawAllocatesNothing) {
    ParticleEmitter sky(motes());
    ParticleEmitter flakes(snow());
    ParticleEmitter wheel(dust());
    ParticleEmitter burst(sparkles());
    double x = 0.0;
    const auto frame = [&] {
        x += 6.0;
        wheel.set_transform({x, 400});
        for (ParticleEmitter* e : {&sky, &flakes, &wheel, &burst}) e->update(FRAME);
        renderer_->begin_frame(*target_, CLEAR);
        sky.draw(*renderer_, -5);
        flakes.draw(*renderer_, -4);
        // The camera changes between draws within one frame, so the frame measured includes that
        // switch as well as the plain draws.
        renderer_->set_camera({{x, 400}, 1.0});
        wheel.draw(*renderer_, 7);
        burst.draw(*renderer_, 8, Affine::scaling({0.5, 0.5}));
        renderer_->end_frame();
    };
    // Until the dust trail is full and the burst has thinned out: the busiest frames are past.
    for (int i = 0; i < 60; ++i) frame();
    // Counting starts here, after 60 frames or one second, which is longer than the dust's 0.9 s
    // lifetime. Storage that grows on first use has done so by then, and only the next 30 frames
    // are held to zero.
    const test::AllocationCounter allocations;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace tarvenza
