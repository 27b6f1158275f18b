// What a player's machine pays for a race: simulated seconds per wall-clock second of a whole
// headless race on "douro" (car, stream, bridges, rules), beside a bare rig of the same car
// on the same ground in the same run. The long endless runs are in soak_bench.cpp.
#include <benchmark/benchmark.h>

#include "core_content.h"
#include "race/autopilot.h"
#include "race/race.h"
#include "world/endless.h"

namespace tarvenza {
namespace {

constexpr std::uint64_t RACE_STEPS = 120 * 120;  // two minutes of racing

void BM_WholeRaceDouro(benchmark::State& state) {
    Autopilot pilot;
    double simulated = 0.0;
    for (auto _ : state) {
        Race race(core().content(), core().douro());
        while (!race.ended() && race.steps() < RACE_STEPS) race.step(pilot.decide(race));
        simulated += static_cast<double>(race.steps()) * Race::STEP;
        benchmark::DoNotOptimize(race.dist());
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRaceDouro)->Unit(benchmark::kMillisecond);

// The baseline: the same car on the same first 900 m of ground, nothing else in the world.
void BM_BareRigDouro(benchmark::State& state) {
    const Json map = core().douro().map;
    Endless stream(map);
    std::vector<Vec2> points;
    for (int i = 0; i < 3; ++i) {
        const EndlessSegment seg = stream.next_segment(Race::STREAM_LEN_M);
        points.insert(points.end(), seg.points.begin(), seg.points.end());
    }
    double simulated = 0.0;
    for (auto _ : state) {
        PhysicsWorld world({0.0, 760.0 * Defs::map_physics(map).gravity});
        Terrain terrain(world);
        terrain.build_endless(map);
        terrain.extend(points);
        Vehicle car(world);
        car.setup(core().content(), "rally", {}, {Race::START_X, terrain.height_at(Race::START_X) - 70.0});
        car.throttle = 1.0;
        for (std::uint64_t i = 0; i < RACE_STEPS && !car.dead(); ++i) {
            car.fuel = car.params().tank;
            car.step(Race::STEP);
            world.step(Race::STEP);
            car.after_world_step();
            simulated += Race::STEP;
        }
        benchmark::DoNotOptimize(car.position());
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareRigDouro)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvenza
