// One 120 Hz physics step of a car over a 4 km chain: the bare rig (chassis, two wheels, two
// sprung joints with capped motors, no game logic) as the baseline, then the full Vehicle on
// the same ground. Both aim at the rally's level-1 top speed with the same torque limit; the
// kmh counter shows the pace each one actually kept.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "physics/physics_world.h"
#include "vehicle/ground_probe.h"
#include "vehicle/vehicle.h"

namespace tarvenza {
namespace {

constexpr double STEP = 1.0 / 120.0;

std::vector<Vec2> hills() {
    std::vector<Vec2> points;
    for (int i = 0; i <= 8000; ++i) {  // 4 km in 25 px steps
        const double x = i * 25.0 - 500.0;
        points.push_back({x, 40.0 * std::sin(x * 0.004) + 15.0 * std::sin(x * 0.013)});
    }
    return points;
}

class SineGround : public GroundProbe {
public:
    double height_at(double x) const override { return 40.0 * std::sin(x * 0.004) + 15.0 * std::sin(x * 0.013); }
    double slope_at(double x) const override { return std::atan2(height_at(x + 10) - height_at(x - 10), 20.0); }
};

// Mean forward speed over the run, so a reader sees both rigs drove alike.
void report_speed(benchmark::State& state, double metres) {
    state.counters["kmh"] = metres / (static_cast<double>(state.iterations()) * STEP) * 3.6;
}

void add_ground(PhysicsWorld& world) {
    const BodyId ground = world.create_body({.type = BodyType::Static});
    world.add_chain(ground, hills(), {.friction = 3.0, .category = layer::WORLD, .mask = layer::NONE});
}

Json rally() {
    return {{"id", "rally"}, {"top_kmh", 95.0}, {"top_gain", 45.0}, {"torque", 12000.0}, {"radius", 22.0},
            {"grip", 1.0}, {"grip_gain", 0.45}, {"spring", 80.0}, {"damping", 6.0}, {"travel", 16.0},
            {"nitro", 420.0}, {"air", 300000.0}, {"tank", 100.0}, {"burn", 1.0}, {"mass", 2.0},
            {"wheel_mass", 0.3}, {"drive", "rear_bias"},
            {"poly", {{-110, 18}, {-112, -6}, {-96, -18}, {-50, -22}, {-30, -46}, {30, -46}, {56, -20},
                      {104, -12}, {112, 4}, {108, 18}}},
            {"wheel_rear", {-70, 20}}, {"wheel_front", {72, 20}}, {"helmet", {-4, -44}}};
}

void BM_BareRig(benchmark::State& state) {
    const CarParams p = Defs::params_for(rally(), {});
    const double top_w = p.top_kmh / 3.6 * Defs::PPM / p.radius;  // wheel spin at top speed
    PhysicsWorld world{{0.0, 912.0}};
    add_ground(world);
    const BodyId chassis = world.create_body({.position = {200, -80}, .bullet = true, .allow_sleep = false});
    const std::vector<Vec2> box{{-110, -20}, {110, -20}, {110, 18}, {-110, 18}};
    world.add_polygon(chassis, box, {.category = layer::CHASSIS, .mask = layer::WORLD});
    std::vector<BodyId> bodies{chassis};
    for (double x : {-70.0, 72.0}) {
        const BodyId w = world.create_body({.position = {200 + x, -50}, .bullet = true, .allow_sleep = false});
        world.add_circle(w, {}, 22, {.friction = 1.0, .category = layer::WHEELS, .mask = layer::WORLD});
        world.create_wheel({.a = chassis, .b = w, .anchor = {200 + x, -40}, .anchor_b = {200 + x, -50},
                            .enable_limit = true, .lower = -30, .upper = -4, .stiffness = 80, .damping = 8,
                            .enable_motor = true, .motor_speed = top_w, .max_motor_torque = p.torque});
        bodies.push_back(w);
    }
    double metres = 0.0;
    for (auto _ : state) {
        const double x = world.position(chassis).x;
        world.step(STEP);
        metres += (world.position(chassis).x - x) / Defs::PPM;
        if (world.position(chassis).x < 190000) continue;
        // Near the end of the ground: the whole rig goes back to the start, as it is.
        const Vec2 back{world.position(chassis).x - 200, 0};
        for (BodyId b : bodies) world.set_transform(b, world.position(b) - back, world.angle(b));
    }
    report_speed(state, metres);
}
BENCHMARK(BM_BareRig);

void BM_Vehicle(benchmark::State& state) {
    PhysicsWorld world{{0.0, 912.0}};
    add_ground(world);
    SineGround probe;
    Vehicle car{world};
    const Vec2 start{200, probe.height_at(200) - 55};  // on its wheels: gas held through a drop would flip it
    car.setup_def(rally(), {}, start);
    car.set_ground(&probe);
    car.apply_map_physics(Defs::EARTH_PHYSICS);
    car.throttle = 1.0;
    double metres = 0.0;
    for (auto _ : state) {
        const double x = car.position().x;
        car.fuel = car.params().tank;  // a can every step: the car must keep driving
        car.step(STEP);
        world.step(STEP);
        car.after_world_step();
        metres += (car.position().x - x) / Defs::PPM;
        if (car.dead() || car.position().x > 190000) car.respawn(start, 0.0);
    }
    report_speed(state, metres);
}
BENCHMARK(BM_Vehicle);

}  // namespace
}  // namespace tarvenza
