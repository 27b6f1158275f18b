/*
 * Drives PhysicsWorld through its public calls in world pixels, with y growing downwards, and
 * compares the results with values worked out by hand. Most scenes follow one path: create bodies,
 * add fixtures, step the world, then read positions, velocities or contacts. The helpers supply a
 * static ground chain and a fixed step of 1/120 s. Other tests cover unit conversion, the movable
 * origin, the lifetime of ids and the refusal of shapes and numbers that Box2D cannot take.
 */
#include "physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvenza {
namespace {

constexpr double STEP = 1.0 / 120.0;

// An empty mask does not let bodies through: a fixture whose own mask holds WORLD still lands on
// this ground, because one of the two masks is enough.
FixtureDef ground_material() {
    FixtureDef f;
    f.friction = 0.9;
    f.category = layer::WORLD;
    f.mask = layer::NONE;  // the ground detects nothing itself
    return f;
}

BodyId ground(PhysicsWorld& world, const std::vector<Vec2>& points) {
    const BodyId body = world.create_body({.type = BodyType::Static});
    world.add_chain(body, points, ground_material());
    return body;
}

// Takes whole steps only and drops a fraction: 0.5 s gives 60 steps, 2 s gives 240.
void run(PhysicsWorld& world, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) world.step(STEP);
}

struct Slope {
    const char* name;
    double degrees;  // positive: ground rising to the right
};
void PrintTo(const Slope& c, std::ostream* os) { *os << c.name; }

class DropOnSlope : public ::testing::TestWithParam<Slope> {};

// Ground listed left to right must be solid from above whatever its slope; a chain wound
// the wrong way lets everything fall through.
TEST_P(DropOnSlope, CircleAndBoxLandOnTheGround) {
    PhysicsWorld world;
    const double rise = std::tan(GetParam().degrees * std::numbers::pi / 180.0);
    std::vector<Vec2> line;
    // Since y grows downwards, ground rising to the right needs a falling y: at 45 degrees the
    // point at x 100 has y -100.
    for (double x = -2000; x <= 2000; x += 100) line.push_back({x, -x * rise});
    ground(world, line);

    FixtureDef solid;
    solid.category = layer::WHEELS;
    solid.mask = layer::WORLD;
    solid.friction = 1.0;
    const BodyId ball = world.create_body({.position = {0, -200}, .bullet = true});
    world.add_circle(ball, {}, 20, solid);
    // Starts 300 px straight above the line at x 300, whatever the slope. The ball starts 200 px
    // above it at x 0.
    const BodyId box = world.create_body({.position = {300, -300 - 300 * rise}});
    world.add_box(box, {}, {30, 15}, 0.0, solid);
    run(world, 2.0);

    const double cos_slope = std::cos(GetParam().degrees * std::numbers::pi / 180.0);
    for (BodyId body : {ball, box}) {
        const Vec2 p = world.position(body);
        // The line's y at this x is -p.x * rise. Subtracting the body's y gives the upright gap,
        // and the cosine turns that into the shortest distance. A resting ball gives its radius,
        // 20; the box gives 15 lying flat and at most about 34 on a corner, so 40 leaves some room
        // for both.
        const double above = (-p.x * rise - p.y) * cos_slope;  // distance from the line
        EXPECT_GT(above, 0.0) << "fell through at x " << p.x;
        EXPECT_LT(above, 40.0) << "not resting on the ground at x " << p.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, DropOnSlope,
                         ::testing::Values(Slope{"flat", 0}, Slope{"up20", 20},
                                           Slope{"down20", -20}, Slope{"up45", 45},
                                           Slope{"down45", -45}, Slope{"up60", 60},
                                           Slope{"down60", -60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, ConvertsUnitsBothWays) {
    // Without gravity the velocities below come from the set, impulse, force and torque calls
    // alone.
    PhysicsWorld world({0.0, 0.0});
    const BodyId body = world.create_body({.position = {125, -75}, .angle = 0.5});
    world.add_circle(body, {}, 10, {});
    // An inertia of 300 about the centre equals 300 + 2·6² = 372 about the body's origin, so
    // confusing the two would miss the tolerance below by far.
    world.set_mass_data(body, {2.0, {0, 6}, 300.0});
    EXPECT_NEAR(world.position(body).x, 125, 1e-4);
    EXPECT_NEAR(world.position(body).y, -75, 1e-4);
    EXPECT_NEAR(world.angle(body), 0.5, 1e-6);

    const MassData md = world.mass_data(body);
    EXPECT_NEAR(md.mass, 2.0, 1e-6);
    EXPECT_NEAR(md.center.y, 6.0, 1e-4);
    EXPECT_NEAR(md.inertia, 300.0, 1e-2);  // about the centre, not the origin

    world.set_linear_velocity(body, {500, -250});
    world.set_angular_velocity(body, 3.0);
    EXPECT_NEAR(world.linear_velocity(body).x, 500, 1e-3);
    EXPECT_NEAR(world.linear_velocity(body).y, -250, 1e-3);

    // An impulse of m·v changes the velocity by v; a force of m·a for one step by a·dt.
    world.set_linear_velocity(body, {});
    // The spin has to start from zero for the last check. That check also shows that the impulse
    // and the force go through the centre of mass, as any spin they gave would add to the torque's
    // 0.5.
    world.set_angular_velocity(body, 0.0);
    world.apply_impulse(body, {2.0 * 100, 0});
    EXPECT_NEAR(world.linear_velocity(body).x, 100, 1e-3);
    world.set_linear_velocity(body, {});
    // 2400 on a mass of 2 accelerates at 1200 px/s², which makes 12 px/s in the 0.01 s step.
    world.apply_force(body, {2.0 * 1200, 0});
    world.step(0.01);
    EXPECT_NEAR(world.linear_velocity(body).x, 12, 1e-3);
    // A torque of I·α turns at α·dt.
    world.apply_torque(body, 300.0 * 50.0);
    // 15000 on an inertia of 300 gives 50 rad/s², so 0.5 rad/s after this step.
    world.step(0.01);
    EXPECT_NEAR(world.angular_velocity(body), 0.5, 1e-4);
}

// A wheel set rolling slowly on a ground chain, all built around x0: where it is after a
// second, relative to x0. Box2D's floats at 1000 km move nothing by a slow step's pixel.
Vec2 rolled(PhysicsWorld& world, double x0) {
    const BodyId ground = world.create_body({.type = BodyType::Static, .position = {x0, 0}});
    world.add_chain(ground, std::vector<Vec2>{{-2000, 0}, {2000, 0}}, ground_material());
    FixtureDef solid;
    solid.category = layer::WHEELS;
    solid.mask = layer::WORLD;
    solid.friction = 1.0;
    // The centre is one radius above the ground, so the wheel touches from the first step and no
    // fall blurs the comparison. It starts sliding without spin, and friction sets it rolling.
    const BodyId wheel = world.create_body({.position = {x0, -20}, .linear_velocity = {150, 0}});
    world.add_circle(wheel, {}, 20, solid);
    run(world, 1.0);
    // Subtracting x0 makes the near and the far run directly comparable.
    return world.position(wheel) - Vec2{x0, 0};
}

// Far from (0, 0) Box2D's floats are coarse; with the origin moved near, a scene there
// behaves as it does at the start, and every position read or written stays in world px.
TEST(PhysicsWorld, ShiftedOriginKeepsWorldPositionsAndFarScenesBehaveAsNear) {
    // At 50 px a metre this is 1e6 m, where neighbouring floats lie 0.0625 m or about 3 px apart.
    // The wheel's step of 150/120 = 1.25 px is less than half of that and would be rounded away.
    constexpr double FAR = 5.0e7;  // 1000 km
    PhysicsWorld near_world;
    const Vec2 near = rolled(near_world, 0.0);

    PhysicsWorld far_world;
    const BodyId marker = far_world.create_body({.position = {123.25, -40.5}, .angle = 0.5});
    // The marker exists before the shift, so this covers bodies that have to be carried over to
    // the new origin, not just those created after it.
    far_world.shift_origin({12800.0, -12800.0});
    EXPECT_EQ(far_world.origin(), (Vec2{12800.0, -12800.0}));
    EXPECT_NEAR(far_world.position(marker).x, 123.25, 1e-3) << "bodies keep their world positions";
    EXPECT_NEAR(far_world.position(marker).y, -40.5, 1e-3);
    EXPECT_NEAR(far_world.world_center(marker).x, 123.25, 1e-3);
    // Goes from body to world and back with the body turned by 0.5 rad, so the origin and the
    // angle must both be undone correctly.
    const Vec2 tip = far_world.world_point(marker, {10, 0});
    EXPECT_NEAR(far_world.local_point(marker, tip).x, 10.0, 1e-3);
    far_world.set_transform(marker, {200.0, -50.0}, 0.0);
    EXPECT_NEAR(far_world.position(marker).x, 200.0, 1e-3);

    // The origin has to move before rolled creates its bodies near FAR; otherwise their positions
    // would already be stored coarsely.
    far_world.shift_origin({FAR, 0.0});
    const Vec2 far = rolled(far_world, FAR);
    // Guards against two wheels that agree because neither moved. A uniform disc sliding at 150
    // px/s ends up rolling at two thirds of that, so it covers slightly more than 100 px in the
    // second.
    EXPECT_GT(near.x, 100.0);
    EXPECT_NEAR(far.x, near.x, 0.05) << "the same scene 1000 km out runs as it does at the start";
    EXPECT_NEAR(far.y, near.y, 0.05);
}

TEST(PhysicsWorld, GravityIsInPixels) {
    PhysicsWorld world({0.0, 760.0});
    EXPECT_NEAR(world.gravity().y, 760.0, 1e-3);
    const BodyId body = world.create_body({});
    world.add_circle(body, {}, 10, {});
    // One step is enough: 760 px/s² for 0.1 s gives 76 px/s.
    world.step(0.1);
    EXPECT_NEAR(world.linear_velocity(body).y, 76.0, 1e-3);
}

TEST(PhysicsWorld, MassScalesShapeInertiaAboutTheChosenCentre) {
    PhysicsWorld world({0.0, 0.0});
    const BodyId body = world.create_body({});
    world.add_box(body, {}, {50, 10}, 0.0, {});
    // The shape settles how the mass is spread: its inertia is scaled to the new mass and then
    // moved to the given centre, 6 px below the middle of the box. That makes 2708 in all.
    world.set_mass(body, 3.0, {0, 6});
    const MassData md = world.mass_data(body);
    EXPECT_NEAR(md.mass, 3.0, 1e-6);
    EXPECT_NEAR(md.center.y, 6.0, 1e-4);
    // A 100×20 box of mass 3: m(w²+h²)/12 = 2600 about its middle, plus m·6².
    EXPECT_NEAR(md.inertia, 2600.0 + 3.0 * 36.0, 0.5);
}

// Neither moving fixture names the other's layer, so they ignore each other; both masks hold
// WORLD, so both stop at the ground.
TEST(PhysicsWorld, LayersCollideWhenEitherMaskHoldsTheOther) {
    PhysicsWorld world;
    ground(world, {{-500, 0}, {500, 0}});
    FixtureDef chassis{.category = layer::CHASSIS, .mask = layer::WORLD};
    FixtureDef wheel{.category = layer::WHEELS, .mask = layer::WORLD};
    // Starts above the wheel, so it has to fall through it. If the wheel held it up, it would come
    // to rest near y -40 instead of -10.
    const BodyId a = world.create_body({.position = {0, -100}});
    world.add_box(a, {}, {40, 10}, 0.0, chassis);
    const BodyId b = world.create_body({.position = {0, -60}});
    world.add_circle(b, {}, 15, wheel);
    run(world, 1.5);
    // Both rest on the ground and pass through each other.
    EXPECT_NEAR(world.position(a).y, -10, 2.0);
    EXPECT_NEAR(world.position(b).y, -15, 2.0);
}

TEST(PhysicsWorld, SensorOnNoLayerReportsGroundOnce) {
    PhysicsWorld world;
    const BodyId g = ground(world, {{-500, 0}, {500, 0}});
    const BodyId body = world.create_body({.position = {0, -100}, .tag = 7});
    world.add_box(body, {}, {20, 20}, 0.0, {.category = layer::CHASSIS, .mask = layer::WORLD});
    // The sensor reaches 25 px below the body's centre and the box only 20, so it enters the
    // ground just before the box lands and stays 5 px deep in it.
    const FixtureId head = world.add_circle(
        body, {0, 15}, 10,
        {.density = 0, .category = layer::NONE, .mask = layer::WORLD, .sensor = true});
    int entries = 0;
    // Two seconds cover the fall and a long rest. The events are read after every step, so an
    // entry reported again while the overlap lasts would push the count above 1.
    for (int i = 0; i < 240; ++i) {
        world.step(STEP);
        for (const SensorEvent& e : world.sensor_events()) {
            EXPECT_EQ(e.sensor, head);
            EXPECT_EQ(e.sensor_body, body);
            EXPECT_EQ(e.other_body, g);
            EXPECT_EQ(e.other_category, layer::WORLD);
            ++entries;
        }
    }
    EXPECT_EQ(entries, 1);
    // Asked about a sensor fixture, contact_count gives its current overlaps; asked about a body,
    // it leaves them out.
    EXPECT_EQ(world.contact_count(head), 1);
    EXPECT_EQ(world.contact_count(body),
              1);  // the box on the ground; the sensor's overlap is not a contact
}

// A body built asleep hangs where it was put, gravity or not, until something lands on it;
// then it falls and, once everything has come to rest, Box2D puts it back to sleep.
TEST(PhysicsWorld, ABodyBuiltAsleepWaitsUntilSomethingTouchesIt) {
    PhysicsWorld world;
    ground(world, {{-500, 0}, {500, 0}});
    const FixtureDef plank;
    const BodyId asleep = world.create_body({.position = {0, -100}, .awake = false});
    world.add_box(asleep, {}, {60, 6}, 0.0, plank);
    // Far enough to the side, spanning x 240 to 360, that its fall cannot touch and wake the plank
    // around x 0.
    const BodyId awake = world.create_body({.position = {300, -100}});
    world.add_box(awake, {}, {60, 6}, 0.0, plank);
    run(world, 0.5);
    EXPECT_FALSE(world.awake(asleep));
    // Exact equality is meant: a sleeping body is not moved at all, not even by a rounding error.
    EXPECT_EQ(world.position(asleep), Vec2(0, -100));
    EXPECT_TRUE(world.awake(awake));
    EXPECT_GT(world.position(awake).y, -50) << "the plank built awake fell";

    // Its underside is at y -120 and the plank's top at -106, so it lands after a fall of 14 px.
    const BodyId load = world.create_body({.position = {0, -140}});
    world.add_box(load, {}, {20, 20}, 0.0, plank);
    run(world, 1.0);
    EXPECT_GT(world.position(asleep).y, -50) << "the load woke the plank and both fell";
    // Box2D lets bodies sleep only after they have been still for a while, so the pair gets time
    // to settle first.
    run(world, 3.0);
    EXPECT_FALSE(world.awake(asleep));
    EXPECT_FALSE(world.awake(load));
    EXPECT_FALSE(world.awake(BodyId{})) << "a dead id is never awake";
}

TEST(PhysicsWorld, DestroyingABodyTakesItsFixturesAndJoints) {
    PhysicsWorld world;
    const BodyId a = world.create_body({});
    const BodyId b = world.create_body({.position = {50, 0}});
    const FixtureId fa = world.add_circle(a, {}, 5, {});
    world.add_circle(b, {}, 5, {});
    // The joint hangs on both bodies; destroying either one must end it, while b itself lives on
    // and makes up the body count of 1.
    const JointId pin = world.create_revolute({.a = a, .b = b, .anchor = {25, 0}});
    ASSERT_TRUE(world.alive(pin));
    world.destroy_body(a);
    EXPECT_FALSE(world.alive(a));
    EXPECT_FALSE(world.alive(pin));
    // The fixture's id is stale as well and leads to no body.
    EXPECT_FALSE(world.body_of(fa).valid());
    EXPECT_EQ(world.body_count(), 1u);
    // Stale ids are harmless, even once their slots are reused.
    const BodyId c = world.create_body({});
    // The new body may take the slot that a left, so an id must differ by more than its slot. If
    // the two were equal, the calls below would destroy or push c.
    EXPECT_NE(c, a);
    world.destroy_body(a);
    world.apply_force(a, {1, 1});
    EXPECT_TRUE(world.alive(c));
    // Reading through a dead id gives zeros.
    EXPECT_EQ(world.position(a), Vec2{});
}

// The anchors start 20 px apart, the wheel's at y 20 and the frame's at 40, which reads as a
// translation of -20. The spring pulls towards 0, but the upper limit stops the wheel at -5, that
// is at y 35. With no gravity, nothing else moves it.
TEST(PhysicsWorld, WheelJointSpringRestsAtItsAnchorWithinLimits) {
    PhysicsWorld world({0.0, 0.0});
    const BodyId frame = world.create_body({.type = BodyType::Static});
    const BodyId wheel = world.create_body({.position = {0, 20}});
    world.add_circle(wheel, {}, 10, {});
    const JointId j = world.create_wheel({.a = frame,
                                          .b = wheel,
                                          .anchor = {0, 40},
                                          .anchor_b = {0, 20},
                                          .enable_limit = true,
                                          .lower = -30,
                                          .upper = -5,
                                          .stiffness = 50,
                                          .damping = 5});
    EXPECT_NEAR(world.joint_translation(j), -20, 1e-3);
    run(world, 3.0);
    EXPECT_NEAR(world.joint_translation(j), -5, 0.5);  // pushed down to the limit
}

TEST(PhysicsWorld, DegenerateShapesAddNothing) {
    PhysicsWorld world;
    const BodyId body = world.create_body({});
    // Three points in a row enclose no area, so there is no polygon to make.
    const std::vector<Vec2> line{{0, 0}, {10, 0}, {20, 0}};
    EXPECT_TRUE(world.add_polygon(body, line, {}).empty());
    EXPECT_FALSE(world.add_circle(body, {}, 0.0, {}).valid());
    EXPECT_FALSE(world.add_circle(body, {}, std::nan(""), {}).valid());
    // The points are only 0.1 px apart, too close for an edge, which leaves the chain with none.
    const std::vector<Vec2> one_point{{0, 0}, {0.1, 0}};
    EXPECT_FALSE(world.add_chain(body, one_point, {}).valid());
    const std::vector<Vec2> bad{{0, 0}, {std::nan(""), 0}, {10, 10}};
    EXPECT_TRUE(world.add_polygon(body, bad, {}).empty());
}

// 1e39 is finite as a double but not as the float Box2D keeps: such values are refused at the
// border, as NaN is, and never reach an assertion or a runaway loop inside Box2D.
TEST(PhysicsWorld, NumbersNoFloatHoldsAreRefused) {
    // The largest float is about 3.4e38.
    constexpr double BEYOND = 1e39;
    PhysicsWorld world;
    // Takes in whatever is printed to stdout until GetCapturedStdout ends the capture. GoogleTest
    // allows one such capture at a time, so the two calls must stay paired.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(world.create_body({.position = {BEYOND, 0}}).valid());
    EXPECT_FALSE(world.create_body({.linear_damping = -BEYOND}).valid());
    const BodyId body = world.create_body({});
    const BodyId other = world.create_body({.position = {0, 50}});
    EXPECT_FALSE(world.add_circle(body, {0, BEYOND}, 10, {}).valid());
    EXPECT_FALSE(world.add_circle(body, {}, BEYOND, {}).valid());
    // Fixture settings are checked as well as sizes and places; here the shape itself is fine and
    // only its friction is out of range.
    EXPECT_FALSE(world.add_circle(body, {}, 10, {.friction = 1e111}).valid());
    EXPECT_FALSE(world.add_box(body, {}, {BEYOND, 10}, 0, {}).valid());
    const std::vector<Vec2> far_poly{{0, 0}, {BEYOND, 0}, {0, 10}};
    EXPECT_TRUE(world.add_polygon(body, far_poly, {}).empty());
    const std::vector<Vec2> far_chain{{0, 0}, {10, 0}, {20, BEYOND}};
    EXPECT_FALSE(world.add_chain(body, far_chain, {}).valid());
    EXPECT_FALSE(world.add_edge(body, {0, 0}, {10, 0}, {.restitution = -BEYOND}).valid());
    EXPECT_FALSE(world.create_wheel({.a = body, .b = other, .stiffness = BEYOND}).valid());
    EXPECT_FALSE(
        world.create_distance({.a = body, .b = other, .anchor_b = {0, 50}, .damping = BEYOND})
            .valid());

    // None of the refused shapes was added, so the body needs a valid one to have a mass for the
    // checks below.
    ASSERT_TRUE(world.add_circle(body, {}, 10, {}).valid());
    // Setters and forces have no id to return as invalid. Their refusal shows only in the state
    // afterwards: each call must leave the old value in place.
    world.set_mass(body, BEYOND);
    world.set_linear_damping(body, BEYOND);
    world.set_gravity({0, BEYOND});
    world.apply_force(body, {BEYOND, 0});
    world.apply_torque(body, -BEYOND);
    world.set_linear_velocity(body, {0, BEYOND});
    world.step(1.0 / 120.0);
    testing::internal::GetCapturedStdout();
    EXPECT_NEAR(world.gravity().y, 760.0, 1e-3);
    EXPECT_GT(world.mass(body), 0.0);
    EXPECT_LT(world.mass(body), 1e6);
    // One step of the unchanged gravity gives 760/120, about 6.3 px/s; a single accepted force or
    // velocity would go far beyond 100.
    EXPECT_LT(world.linear_velocity(body).length(), 100.0) << "only gravity acted";
}

}  // namespace
}  // namespace tarvenza
