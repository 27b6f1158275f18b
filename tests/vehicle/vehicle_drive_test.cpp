#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/base/prng.h"
#include "test_rig.h"

namespace tarvenza::test {
namespace {

// The car hangs in a world without gravity, so wheel spin shows the drive torque alone.
class FreeWheels : public ::testing::Test {
protected:
    PhysicsWorld world{{0.0, 0.0}};
    Vehicle car{world};

    void build(const char* drive) {
        Json def = test_car();
        def["drive"] = drive;
        car.setup_def(def, {}, {0, -5000});
    }
    // Torque that one step put on wheel i, from its change of spin.
    double torque_on(int i, double spin_before) {
        const double inertia = world.mass_data(car.wheel(i)).inertia;
        const double damping = 1.0 + STEP * 0.25;  // Box2D's implicit angular damping
        return (world.angular_velocity(car.wheel(i)) * damping - spin_before) * inertia / STEP;
    }
    void spin_both(double w) {
        for (int i = 0; i < 2; ++i) world.set_angular_velocity(car.wheel(i), w);
    }
};

struct Split {
    const char* drive;
    double rear, front;  // shares of T
};

TEST_F(FreeWheels, TorqueFollowsTheDriveSplitForGasBrakeAndReverse) {
    for (const Split s : {Split{"rear", 2.0, 0.0}, Split{"rear_bias", 1.3, 0.7},
                          Split{"both", 1.0, 1.0}, Split{"anything", 1.0, 1.0}}) {
        SCOPED_TRACE(s.drive);
        build(s.drive);
        const double T = car.params().torque;
        const struct {
            double throttle, spin, scale;
        } cases[] = {
            {1.0, 0.0, 1.0},     // gas from rest: full torque
            {-1.0, 50.0, -1.2},  // brake while rolling forward
            {-1.0, 0.0, -0.6},   // reverse from rest: 60 % of the limit
        };
        for (const auto& c : cases) {
            spin_both(c.spin);
            car.throttle = c.throttle;
            car.step(STEP);
            world.step(STEP);
            EXPECT_NEAR(torque_on(Vehicle::REAR, c.spin), c.scale * s.rear * T, 1e-3 * T);
            EXPECT_NEAR(torque_on(Vehicle::FRONT, c.spin), c.scale * s.front * T, 1e-3 * T);
        }
    }
}

TEST_F(FreeWheels, NoEngineBrakingAndReverseIsLimited) {
    build("both");
    const double top_w = car.params().top_kmh / 3.6 * 50.0 / car.params().radius;
    spin_both(top_w * 1.5);  // faster than the gas target
    car.throttle = 1.0;
    car.step(STEP);
    world.step(STEP);
    EXPECT_NEAR(torque_on(Vehicle::REAR, top_w * 1.5), 0.0, 1e-4 * car.params().torque);

    spin_both(0.0);
    car.throttle = -1.0;
    run_for(car, world, 3.0);
    EXPECT_NEAR(world.angular_velocity(car.wheel(Vehicle::REAR)), -0.35 * top_w, 0.02 * top_w);
}

TEST_F(FreeWheels, AirControlNeverSpinsFasterThanNine) {
    Json def = test_car();
    def["air"] = 500000.0;
    car.setup_def(def, {}, {0, -5000});
    car.throttle = -1.0;
    for (int i = 0; i < 360; ++i) {
        tick(car, world);
        // The wheel joints may nudge the spin within the step, by well under a percent.
        ASSERT_LE(std::abs(world.angular_velocity(car.chassis())), 9.0 * 1.01);
    }
    EXPECT_GT(world.angular_velocity(car.chassis()), 8.0);  // nose down, and it did get there
}

class OnFlat : public ::testing::Test {
protected:
    PhysicsWorld world{{0.0, GRAVITY}};
    LineGround ground{world, LineGround::flat(-2000, 40000)};
    Vehicle car{world};

    void SetUp() override {
        car.setup_def(test_car(), {}, {200, -70});
        car.set_ground(&ground);
        run_for(car, world, 1.0);  // settle on the wheels
        ASSERT_TRUE(car.wheel_contact(0) && car.wheel_contact(1));
    }
    double idle_burn() const { return STEP * car.params().tank * 0.006; }
};

// Gas and brake together arrive as throttle 0: the car coasts and burns at the 0.45 load.
TEST_F(OnFlat, CoastingBurnsAtTheCoastLoad) {
    world.set_linear_velocity(car.chassis(), {600, 0});
    for (int i = 0; i < 2; ++i) world.set_angular_velocity(car.wheel(i), 600 / car.params().radius);
    car.throttle = 0.0;
    double furthest = car.position().x;
    for (int i = 0; i < 70; ++i) {
        const double x = car.position().x, fuel0 = car.fuel;
        car.step(STEP);
        const double dx = (x - furthest) / 50.0;
        furthest = x;
        if (i >= 10) {  // past any ground the settling covered
            EXPECT_GT(dx, 0.05);
            EXPECT_NEAR(fuel0 - car.fuel, dx * car.params().fuel_per_m * 0.45 + idle_burn(), 1e-9);
        }
        world.step(STEP);
        car.after_world_step();
    }
    EXPECT_NEAR(car.params().fuel_per_m, 100.0 / 330.0, 1e-12);
}

TEST_F(OnFlat, EmptyTankStopsGasButNotBrakeOrNitro) {
    car.fuel = 0.0;
    car.throttle = 1.0;
    run_for(car, world, 1.0);
    EXPECT_TRUE(car.out_of_fuel);
    EXPECT_NEAR(car.speed_kmh(), 0.0, 0.5);
    EXPECT_EQ(car.effective_throttle(), 0.0);

    car.throttle = -1.0;
    run_for(car, world, 1.5);
    EXPECT_LT(car.speed_kmh(), -5.0);  // reversing works

    car.throttle = 0.0;
    car.nitro = 60.0;
    car.nitro_input = true;
    run_for(car, world, 1.5);
    EXPECT_GT(car.speed_kmh(), 5.0);
    EXPECT_LT(car.nitro, 60.0);
    EXPECT_EQ(car.fuel, 0.0);
}

TEST_F(OnFlat, GroundCoveredAgainBurnsOnlyIdleFuel) {
    car.throttle = 1.0;
    run_for(car, world, 2.0);
    const double far_x = car.position().x;
    const double fuel_before = car.fuel;
    car.respawn({200, -70}, 0.0);
    EXPECT_FALSE(car.dead());
    EXPECT_EQ(car.velocity(), Vec2{});
    EXPECT_EQ(car.fuel, fuel_before);
    run_for(car, world, 0.5);
    car.throttle = 1.0;
    int steps = 0;
    while (car.position().x < far_x - 50 && steps < 2400) {
        const double fuel0 = car.fuel;
        tick(car, world);
        EXPECT_NEAR(fuel0 - car.fuel, idle_burn(), 1e-9);
        ++steps;
    }
    EXPECT_GT(steps, 60);
}

TEST_F(OnFlat, NoMapForcesBeforeTheMapPhysicsArrive) {
    EXPECT_EQ(car.phys().downforce, 0.0);
    EXPECT_EQ(car.phys().crest, 0.0);
    // At rest on flat ground the car stays put: nothing pushes it.
    const Vec2 before = car.position();
    run_for(car, world, 1.0);
    EXPECT_NEAR(car.position().x, before.x, 0.5);
}

// Same ground, car, levels and inputs: the same run, to the bit.
TEST(VehicleDeterminism, SameInputsGiveIdenticalPoses) {
    const auto run = [] {
        PhysicsWorld world{{0.0, GRAVITY * 1.2}};
        std::vector<Vec2> hills;
        for (int i = 0; i <= 400; ++i)
            hills.push_back(
                {i * 25.0 - 500.0, 60.0 * std::sin(i * 0.07) + 30.0 * std::sin(i * 0.23)});
        LineGround ground{world, hills};
        Vehicle car{world};
        car.setup_def(test_car(), {.engine = 7, .tyres = 4}, {200, -120});
        car.set_ground(&ground);
        car.apply_map_physics(Defs::EARTH_PHYSICS);
        car.nitro = 100;
        Prng prng(1234);
        std::vector<std::array<float, 9>> poses;
        for (int i = 0; i < 1200; ++i) {
            if (i % 30 == 0) car.throttle = prng.randf() < 0.7 ? 1.0 : -1.0;
            car.nitro_input = (i / 90) % 3 == 0;
            tick(car, world);
            poses.push_back(car.snapshot());
        }
        return poses;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])), 0);
    EXPECT_GT(a.back()[0], 400.0f);  // it did drive somewhere
}

}  // namespace
}  // namespace tarvenza::test
