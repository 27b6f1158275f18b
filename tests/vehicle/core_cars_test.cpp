// The core cars as shipped: each must drive the way the game promises at level 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "content/car_record.h"
#include "test_rig.h"

namespace tarvenza::test {
namespace {

Json core_car(const std::string& id) {
    std::ifstream in(std::string(TARVENZA_SOURCE_DIR) + "/content/core/cars/" + id + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto car = CarRecord::from_json(parse_json(text.str()), id, "content/core");
    return car ? *car : Json::object();
}

// A race's world: earth physics, the car 70 px above the start.
struct Track {
    PhysicsWorld world{{0.0, 760.0 * Defs::EARTH_PHYSICS.gravity}};
    LineGround ground;
    Vehicle car{world};

    Track(const std::string& id, std::vector<Vec2> points, const UpgradeLevels& levels = {})
        : ground(world, std::move(points)) {
        car.setup_def(core_car(id), levels, {200, ground.height_at(200) - 70});
        car.set_ground(&ground);
        car.apply_map_physics(Defs::EARTH_PHYSICS);
    }
};

class CoreCar : public ::testing::TestWithParam<std::string> {};

TEST_P(CoreCar, FileIsACompleteCar) {
    const Json def = core_car(GetParam());
    ASSERT_FALSE(def.empty());
    EXPECT_EQ(def["id"], GetParam());
    for (const char* key : {"helmet", "number_pos", "poly", "paints", "price", "name"})
        EXPECT_TRUE(def.contains(key)) << key;
}

TEST_P(CoreCar, HoldsAboutItsTopSpeedOnTheFlat) {
    Track t(GetParam(), LineGround::flat(-2000, 60000));
    t.car.throttle = 1.0;
    run_for(t.car, t.world, 12.0);
    const double top = t.car.params().top_kmh;
    EXPECT_GT(t.car.speed_kmh(), 0.85 * top);
    EXPECT_LT(t.car.speed_kmh(), 1.05 * top);
    EXPECT_FALSE(t.car.dead());
}

TEST_P(CoreCar, ClimbsAnEighteenDegreeHill) {
    Track t(GetParam(), LineGround::ramp(900, 18.0, 2400, 20000));
    t.car.throttle = 1.0;
    run_for(t.car, t.world, 16.0);
    EXPECT_GT(t.car.position().x, 900 + 2400);
    EXPECT_FALSE(t.car.dead());
}

INSTANTIATE_TEST_SUITE_P(Cars, CoreCar, ::testing::Values("rally", "jeep", "buggy"),
                         [](const auto& info) { return info.param; });

TEST(Rally, RunsDryAtAboutItsRangeOnFullGas) {
    Track t("rally", LineGround::flat(-2000, 60000));
    t.car.throttle = 1.0;
    for (int i = 0; i < 120 * 120 && !t.car.out_of_fuel; ++i) tick(t.car, t.world);
    ASSERT_TRUE(t.car.out_of_fuel);
    const double metres = (t.car.position().x - 200) / 50.0;
    const double range = jget(core_car("rally"), "range_m", 0.0);
    EXPECT_GT(metres, 0.8 * range);
    EXPECT_LT(metres, 1.0 * range);
}

UpgradeLevels all_at(int level) { return {level, level, level, level, level}; }

// Full gas from a standing start on a hill of `degrees` after a 14 m run-up; true when the
// car gets over the top alive.
bool climbs(const std::string& id, const UpgradeLevels& levels, double degrees) {
    Track t(id, LineGround::ramp(900, degrees, 2400, 30000), levels);
    t.car.throttle = 1.0;
    t.car.fuel = 1e9;
    for (int i = 0; i < 120 * 30 && !t.car.dead(); ++i) {
        tick(t.car, t.world);
        if (t.car.position().x > 900 + 2400 + 200) return true;
    }
    return false;
}

struct Feel {
    const char* name;
    const char* car;
    int level;          // every category
    double top_kmh[2];  // speed held on the flat at full gas
    double climbs_deg;  // a hill it gets up
    double stalls_deg;  // a hill it does not
    double dry_m[2];    // full gas on the flat from a full tank, no cans
};
// Test listings name a case by its name, never by its bytes.
void PrintTo(const Feel& f, std::ostream* os) { *os << f.name; }

// The figures that make the three cars feel different, and upgrades worth buying. The bands
// are loose on purpose: they catch a broken feel, not a retune.
class CarFeel : public ::testing::TestWithParam<Feel> {};

TEST_P(CarFeel, TopSpeedClimbAndRangeStayInTheirBands) {
    const Feel& f = GetParam();
    const UpgradeLevels levels = all_at(f.level);
    {
        Track t(f.car, LineGround::flat(-2000, 200000), levels);
        t.car.throttle = 1.0;
        t.car.fuel = 1e9;
        run_for(t.car, t.world, 20.0);
        EXPECT_GT(t.car.speed_kmh(), f.top_kmh[0]);
        EXPECT_LT(t.car.speed_kmh(), f.top_kmh[1]);
        EXPECT_FALSE(t.car.dead());
    }
    EXPECT_TRUE(climbs(f.car, levels, f.climbs_deg));
    EXPECT_FALSE(climbs(f.car, levels, f.stalls_deg));
    {
        Track t(f.car, LineGround::flat(-2000, 400000), levels);
        t.car.throttle = 1.0;
        for (int i = 0; i < 120 * 300 && !t.car.out_of_fuel; ++i) tick(t.car, t.world);
        ASSERT_TRUE(t.car.out_of_fuel);
        const double metres = (t.car.position().x - 200) / 50.0;
        EXPECT_GT(metres, f.dry_m[0]);
        EXPECT_LT(metres, f.dry_m[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cars, CarFeel,
    ::testing::Values(Feel{"rally_1", "rally", 1, {75, 88}, 26, 38, {270, 330}},
                      Feel{"rally_10", "rally", 10, {120, 140}, 38, 52, {500, 620}},
                      Feel{"jeep_1", "jeep", 1, {56, 70}, 28, 40, {230, 290}},
                      Feel{"jeep_10", "jeep", 10, {92, 112}, 37, 50, {430, 540}},
                      Feel{"buggy_1", "buggy", 1, {88, 102}, 24, 34, {275, 340}},
                      Feel{"buggy_10", "buggy", 10, {138, 158}, 29, 42, {510, 640}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarFeel, JeepIsHeavySlowAndGrippyAndBuggyLightAndFast) {
    const CarParams rally = Defs::params_for(core_car("rally"), {});
    const CarParams jeep = Defs::params_for(core_car("jeep"), {});
    const CarParams buggy = Defs::params_for(core_car("buggy"), {});
    EXPECT_GT(jeep.mass, rally.mass);
    EXPECT_LT(buggy.mass, rally.mass);
    EXPECT_GT(jeep.grip, rally.grip);
    EXPECT_LT(jeep.top_kmh, rally.top_kmh);
    EXPECT_GT(buggy.top_kmh, rally.top_kmh);
    EXPECT_LT(buggy.spring / buggy.mass, rally.spring / rally.mass);  // softer: it bounces
}

struct Kicker {
    const char* name;
    double degrees;
    double length_m;  // along the ramp
    double kmh;       // approach speed aimed at
};
void PrintTo(const Kicker& k, std::ostream* os) { *os << k.name; }

// A kicker of the kind the map generator lays: a straight ramp, then the ground drops away.
std::vector<Vec2> kicker_ground(double at, const Kicker& k) {
    const double rad = k.degrees * std::numbers::pi / 180.0;
    const Vec2 lip{at + k.length_m * 50.0 * std::cos(rad), -k.length_m * 50.0 * std::sin(rad)};
    return {{-2000, 0}, {at, 0}, lip, {lip.x + 30, 0}, {at + 40000, 0}};
}

class RallyKicker : public ::testing::TestWithParam<Kicker> {};

// The first car must be able to flip off an ordinary kicker at level 1: gas all the way,
// held on in the air (nose up), lands a backflip on its wheels.
TEST_P(RallyKicker, BackflipsWithGasHeld) {
    const Kicker& k = GetParam();
    constexpr double AT = 6000;
    Track t("rally", kicker_ground(AT, k));
    t.car.fuel = 1e9;
    t.car.throttle = k.kmh / t.car.params().top_kmh;  // the wheels' target speed
    while (t.car.position().x < AT - 150) tick(t.car, t.world);
    EXPECT_NEAR(t.car.speed_kmh(), k.kmh, 8.0);
    t.car.throttle = 1.0;
    run_for(t.car, t.world, 3.0);
    EXPECT_FALSE(t.car.dead());
    EXPECT_EQ(t.car.stats.flips, 1);
    EXPECT_GT(t.car.stats.max_air, 0.7);
    EXPECT_LT(t.car.stats.max_air, 1.4);
}

INSTANTIATE_TEST_SUITE_P(Kickers, RallyKicker,
                         ::testing::Values(Kicker{"ramp32_4m_80kmh", 32, 4, 80},
                                           Kicker{"ramp33_5m_80kmh", 33, 5, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// Landing on the roof hits the driver's head at once; the one-second inverted check is only
// for a car that comes to rest on its back more gently.
TEST_P(CoreCar, HardRoofLandingCrashesAtOnce) {
    Track t(GetParam(), LineGround::flat(-3000, 3000));
    const Json def = core_car(GetParam());
    double roof = 0.0;  // highest point of the body, car space
    for (const Json& p : def["poly"]) roof = std::min(roof, p[1].get<double>());
    t.car.respawn({0, roof - 60}, std::numbers::pi);  // on its back, the roof 60 px up
    int steps = 0;
    while (!t.car.dead() && steps < 240) {
        tick(t.car, t.world);
        ++steps;
    }
    EXPECT_TRUE(t.car.dead());
    EXPECT_LT(steps * STEP, 0.4);
}

}  // namespace
}  // namespace tarvenza::test
