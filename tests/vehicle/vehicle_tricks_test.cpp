#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "test_rig.h"

namespace tarvenza::test {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double DEG = PI / 180.0;

struct Award {
    TrickKind kind;
    int coins;
    bool operator==(const Award&) const = default;
};

// Drops the car from a height and turns its chassis through scripted angles in flight,
// landing it as the script leaves it; records what the car reports.
class Flight : public ::testing::Test {
protected:
    PhysicsWorld world{{0.0, GRAVITY}};
    LineGround ground{world, LineGround::flat(-3000, 3000)};
    Vehicle car{world};
    std::vector<Award> awards;
    std::vector<bool> landings;
    int crashes = 0;
    Connection on_trick, on_landing, on_crash;

    void SetUp() override {
        car.setup_def(test_car(), {}, {0, -70});
        car.set_ground(&ground);
        on_trick = car.trick.connect([this](TrickKind k, int coins) {
            awards.push_back({k, coins});
        });
        on_landing = car.landing.connect([this](bool good) { landings.push_back(good); });
        on_crash = car.crashed.connect([this] { ++crashes; });
        run_for(car, world, 1.0);
    }

    // Lifts the resting car by `height` px (about 0.5·g·t² for a flight of t seconds) and,
    // once it is airborne, turns it to each absolute angle of `goals` in turn at 10 rad/s.
    // Returns at the first step that finds a wheel on the ground again.
    void fly(double height, const std::vector<double>& goals) {
        car.respawn(car.position() - Vec2{0, height}, 0.0);
        double target = 0.0;
        std::size_t next = 0;
        for (int i = 0; i < 1200 && !(i > 10 && car.on_ground()); ++i) {
            car.step(STEP);
            if (car.airborne && next < goals.size()) {
                const double goal = goals[next];
                target +=
                    std::copysign(std::min(10.0 * STEP, std::abs(goal - target)), goal - target);
                if (std::abs(goal - target) < 1e-9) ++next;
            }
            world.set_angular_velocity(car.chassis(), (target - car.angle()) / STEP);
            world.step(STEP);
            car.after_world_step();
        }
    }
    static double height_for(double seconds) { return 0.5 * GRAVITY * seconds * seconds; }

    // One step with the chassis turned towards `goal` at no more than `rate` rad/s. A chassis
    // turned about its rear wheel is moved so that the wheel neither sinks nor lifts.
    void steer_step(double goal, double rate, bool about_rear = false) {
        car.step(STEP);
        const double spin = std::clamp((goal - car.angle()) / STEP, -rate, rate);
        world.set_angular_velocity(car.chassis(), spin);
        if (about_rear) {
            const double arm =
                world.world_point(car.chassis(), car.rest_wheel_pos(Vehicle::REAR)).x -
                world.world_point(car.chassis(), Vehicle::CENTER_OF_MASS).x;
            world.set_linear_velocity(car.chassis(), {car.velocity().x, -spin * arm});
        }
        world.step(STEP);
        car.after_world_step();
    }

    // Comes down nose up at `tilt` (negative) so that the rear wheel lands alone, holds the
    // front wheel up for `hold` seconds after the landing is judged and then levels the car
    // until both wheels are down. Returns the seconds from the judged landing to the step
    // that found both wheels down, or a negative value when the front never came down.
    double land_rear_first(double tilt, double hold) {
        fly(height_for(0.9), {tilt});
        EXPECT_TRUE(car.wheel_contact(Vehicle::REAR) && !car.wheel_contact(Vehicle::FRONT))
            << "the rear wheel lands alone";
        const int hold_steps = static_cast<int>(std::lround(hold / STEP));
        for (int i = 0; i < 240; ++i) {
            if (car.wheel_contact(Vehicle::REAR) && car.wheel_contact(Vehicle::FRONT))
                return i * STEP;
            steer_step(i < hold_steps ? tilt : 0.0, 3.0, true);
        }
        return -1.0;
    }
    bool paid(TrickKind kind) const {
        return std::any_of(awards.begin(), awards.end(),
                           [&](const Award& a) { return a.kind == kind; });
    }
};

struct Rotation {
    const char* name;
    std::vector<double> goals;
    std::vector<TrickKind> paid;
};
void PrintTo(const Rotation& c, std::ostream* os) { *os << c.name; }

class FlipCount : public Flight, public ::testing::WithParamInterface<Rotation> {};

TEST_P(FlipCount, OnlyTheNetRotationCounts) {
    fly(height_for(1.5), GetParam().goals);
    run_for(car, world, 1.0);
    std::vector<TrickKind> flips;
    for (const Award& a : awards)
        if (a.kind == TrickKind::Frontflip || a.kind == TrickKind::Backflip)
            flips.push_back(a.kind);
    EXPECT_EQ(flips, GetParam().paid);
    EXPECT_EQ(car.stats.flips, static_cast<int>(GetParam().paid.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Rotations, FlipCount,
    ::testing::Values(Rotation{"front_331", {331 * DEG}, {TrickKind::Frontflip}},
                      Rotation{"front_300", {300 * DEG}, {}},
                      Rotation{"back_331", {-331 * DEG}, {TrickKind::Backflip}},
                      Rotation{"forward_then_back", {2 * PI, 0.0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flight, TwoBackflipsWithBigAirAndAPerfectLandingPay275) {
    car.nitro = 10.0;
    fly(height_for(1.7), {-4 * PI});
    EXPECT_TRUE(awards.empty()) << "paid before 0.3 s on the wheels";
    run_for(car, world, 0.6);
    const std::vector<Award> expected{{TrickKind::Backflip, 100},
                                      {TrickKind::Backflip, 100},
                                      {TrickKind::Air, 50},
                                      {TrickKind::Perfect, 25}};
    EXPECT_EQ(awards, expected);
    EXPECT_EQ(car.nitro, 100.0);  // 10 + 105, capped
    EXPECT_EQ(car.stats.flips, 2);
    EXPECT_GE(car.stats.max_air, 1.6);
    EXPECT_LT(car.stats.max_air, 1.8);
    EXPECT_EQ(landings, std::vector<bool>{true});
}

TEST_F(Flight, HeadHitSoonAfterLandingPaysNothing) {
    fly(height_for(0.9), {2 * PI});
    tick(car, world);  // the landing is judged
    ASSERT_FALSE(car.pending_tricks().empty());
    // Something of the world comes down on the driver's head.
    const Vec2 head = world.world_point(car.chassis(), {0, -56});
    const BodyId rock =
        world.create_body({.type = BodyType::Static, .position = head - Vec2{0, 12}});
    world.add_box(rock, {}, {4, 4}, 0.0, {.category = layer::WORLD, .mask = layer::NONE});
    run_for(car, world, 1.0);
    EXPECT_TRUE(car.dead());
    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(awards.empty());
}

TEST_F(Flight, ShortHopPushesButIsNotPerfect) {
    const double speed_before = car.velocity().x;
    fly(height_for(0.5), {});
    tick(car, world);
    EXPECT_GT(car.velocity().x - speed_before, 60.0);  // the clean-landing push
    run_for(car, world, 0.6);
    EXPECT_EQ(landings, std::vector<bool>{true});
    EXPECT_TRUE(awards.empty());
}

struct OneWheelFirst {
    const char* name;
    double tilt_deg;  // nose up at the touch of the rear wheel
    double hold;      // s the front wheel is kept up after the landing is judged
    double front_after_min, front_after_max;  // when the front wheel must come down, s
    bool perfect;
};
void PrintTo(const OneWheelFirst& c, std::ostream* os) { *os << c.name; }

class SecondWheel : public Flight, public ::testing::WithParamInterface<OneWheelFirst> {};

// A landing is perfect when the second wheel follows the first within 0.18 s, the car lies
// within 14 degrees of the ground when the first touches and the flight lasted 0.7 s.
TEST_P(SecondWheel, DecidesThePerfect) {
    const OneWheelFirst& c = GetParam();
    const double front_after = land_rear_first(-c.tilt_deg * DEG, c.hold);
    EXPECT_GE(front_after, c.front_after_min);
    EXPECT_LE(front_after, c.front_after_max);
    run_for(car, world, 0.6);
    EXPECT_EQ(paid(TrickKind::Perfect), c.perfect);
    EXPECT_TRUE(car.pending_tricks().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Landings, SecondWheel,
    ::testing::Values(OneWheelFirst{"front_soon_after", 10.0, 0.0, 0.02, 0.12, true},
                      OneWheelFirst{"front_just_in_time", 10.0, 0.07, 0.15, 0.179, true},
                      OneWheelFirst{"front_too_late", 10.0, 0.11, 0.185, 0.3, false},
                      OneWheelFirst{"front_never", 10.0, 10.0, -1.0, -1.0, false},
                      OneWheelFirst{"tilted_too_far", 18.0, 0.02, 0.02, 0.15, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The perfect waits behind the flips and the big air of its landing, and is paid with them.
TEST_F(Flight, SecondWheelPerfectIsPaidAfterTheFlips) {
    fly(height_for(1.0), {2 * PI - 10 * DEG});
    ASSERT_TRUE(car.wheel_contact(Vehicle::REAR) && !car.wheel_contact(Vehicle::FRONT));
    for (int i = 0; i < 120; ++i) steer_step(i < 6 ? 2 * PI - 10 * DEG : 2 * PI, 3.0, true);
    const std::vector<Award> expected{{TrickKind::Frontflip, 100}, {TrickKind::Perfect, 25}};
    EXPECT_EQ(awards, expected);
}

// A crash after a perfect landing, before the 0.3 s on the wheels are up, drops the perfect.
TEST_F(Flight, CrashBeforeTheAwardDropsThePerfect) {
    land_rear_first(-10 * DEG, 0.0);
    tick(car, world);  // the car finds its second wheel down
    ASSERT_EQ(car.pending_tricks(), std::vector<TrickKind>{TrickKind::Perfect});
    car.crash();
    run_for(car, world, 1.0);
    EXPECT_TRUE(awards.empty());
    EXPECT_TRUE(car.pending_tricks().empty());
}

struct Roof {
    const char* name;
    double gravity;
    double above_ground;  // chassis origin above the terrain line, px
    bool crashes;
};
void PrintTo(const Roof& c, std::ostream* os) { *os << c.name; }

class UpsideDown : public ::testing::TestWithParam<Roof> {};

// A car on its back near the ground crashes after a second even when the head is clear;
// high above the ground it is never judged inverted.
TEST_P(UpsideDown, CrashesOnlyNearTheGroundAfterOneSecond) {
    PhysicsWorld world{{0.0, GetParam().gravity}};
    LineGround ground{world, LineGround::flat(-3000, 3000)};
    Vehicle car{world};
    Json def = test_car();
    def["helmet"] = Json::array({0, -30});  // well inside the body: only the roof touches
    car.setup_def(def, {}, {0, -GetParam().above_ground});
    car.set_ground(&ground);
    car.respawn({0, -GetParam().above_ground}, PI);
    double crashed_at = -1.0;
    Connection c = car.crashed.connect([&] { crashed_at = car.inverted_t; });
    int steps = 0;
    while (!car.dead() && steps < 360) {
        tick(car, world);
        ++steps;
    }
    EXPECT_EQ(car.dead(), GetParam().crashes);
    if (GetParam().crashes) {
        EXPECT_GT(steps * STEP, 1.0);
        EXPECT_LT(steps * STEP, 1.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, UpsideDown,
                         ::testing::Values(Roof{"on_the_roof", GRAVITY, 66, true},
                                           Roof{"floating_low", 0.0, 120, true},
                                           Roof{"floating_high", 0.0, 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvenza::test
