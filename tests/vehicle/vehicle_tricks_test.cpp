#include <gtest/gtest.h>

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
        on_trick = car.trick.connect([this](TrickKind k, int coins) { awards.push_back({k, coins}); });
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
                target += std::copysign(std::min(10.0 * STEP, std::abs(goal - target)), goal - target);
                if (std::abs(goal - target) < 1e-9) ++next;
            }
            world.set_angular_velocity(car.chassis(), (target - car.angle()) / STEP);
            world.step(STEP);
            car.after_world_step();
        }
    }
    static double height_for(double seconds) { return 0.5 * GRAVITY * seconds * seconds; }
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
        if (a.kind == TrickKind::Frontflip || a.kind == TrickKind::Backflip) flips.push_back(a.kind);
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
    const std::vector<Award> expected{{TrickKind::Backflip, 100}, {TrickKind::Backflip, 100},
                                      {TrickKind::Air, 50}, {TrickKind::Perfect, 25}};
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
    const BodyId rock = world.create_body({.type = BodyType::Static, .position = head - Vec2{0, 12}});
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
