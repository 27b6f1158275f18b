// One 120 Hz physics step of a car over 4 km of hills in the game's 48-step chunk chains: the
// bare rig (the game's own rig, its chassis pieces, head sensor, wheels and sprung joints,
// driven by wheel torque, no game logic) as the baseline, then the full Vehicle on the same
// ground. Both aim at the rally's level-1 top speed with the same torque limit; the kmh
// counter shows the pace each one actually kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "../support/torque_drive.h"
#include "physics/physics_world.h"
#include "vehicle/ground_probe.h"
#include "vehicle/vehicle.h"
#include "world/terrain.h"
#include "world/terrain_chunk.h"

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
    double height_at(double x) const override {
        return 40.0 * std::sin(x * 0.004) + 15.0 * std::sin(x * 0.013);
    }
    double slope_at(double x) const override {
        return std::atan2(height_at(x + 10) - height_at(x - 10), 20.0);
    }
};

// Mean forward speed over the run, so a reader sees both rigs drove alike.
void report_speed(benchmark::State& state, double metres) {
    state.counters["kmh"] = metres / (static_cast<double>(state.iterations()) * STEP) * 3.6;
}

// One static body per chunk, its chain through the chunk's collision line, as in the terrain.
void add_ground(PhysicsWorld& world) {
    const std::vector<Vec2> points = hills();
    for (std::size_t i0 = 0; i0 + 1 < points.size(); i0 += Terrain::CHUNK) {
        const std::size_t i1 = std::min(i0 + Terrain::CHUNK, points.size() - 1);
        const std::span<const Vec2> surface(points.data() + i0, i1 - i0 + 1);
        const BodyId ground = world.create_body({.type = BodyType::Static});
        world.add_chain(ground,
                        TerrainChunk::straightened(surface, TerrainChunk::COLLISION_TOLERANCE),
                        {.friction = 3.0, .category = layer::WORLD, .mask = layer::NONE});
    }
}

Json rally() {
    return {{"id", "rally"},
            {"top_kmh", 95.0},
            {"top_gain", 45.0},
            {"torque", 12000.0},
            {"radius", 22.0},
            {"grip", 1.0},
            {"grip_gain", 0.45},
            {"spring", 80.0},
            {"damping", 6.0},
            {"travel", 16.0},
            {"nitro", 420.0},
            {"air", 300000.0},
            {"tank", 100.0},
            {"burn", 1.0},
            {"mass", 2.0},
            {"wheel_mass", 0.3},
            {"drive", "rear_bias"},
            {"poly",
             {{-110, 18},
              {-112, -6},
              {-96, -18},
              {-50, -22},
              {-30, -46},
              {30, -46},
              {56, -20},
              {104, -12},
              {112, 4},
              {108, 18}}},
            {"wheel_rear", {-70, 20}},
            {"wheel_front", {72, 20}},
            {"helmet", {-4, -44}}};
}

void BM_BareRig(benchmark::State& state) {
    PhysicsWorld world{{0.0, 912.0}};
    add_ground(world);
    const Vec2 start{200, SineGround().height_at(200) - 55};
    Vehicle car{world};
    car.setup_def(rally(), {}, start);
    car.apply_map_physics(Defs::EARTH_PHYSICS);
    const double top_w =
        car.params().top_kmh / 3.6 * Defs::PPM / car.params().radius;  // wheel spin at top speed
    double metres = 0.0;
    for (auto _ : state) {
        const double x = car.position().x;
        bench::drive_by_torque(world, car, top_w);
        world.step(STEP);
        metres += (car.position().x - x) / Defs::PPM;
        if (car.position().x > 190000) car.respawn(start, 0.0);  // near the end of the ground
    }
    report_speed(state, metres);
}
BENCHMARK(BM_BareRig);

void BM_Vehicle(benchmark::State& state) {
    PhysicsWorld world{{0.0, 912.0}};
    add_ground(world);
    SineGround probe;
    Vehicle car{world};
    const Vec2 start{
        200, probe.height_at(200) - 55};  // on its wheels: gas held through a drop would flip it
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
