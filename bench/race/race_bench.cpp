// What a player's machine pays for a race: simulated seconds per wall-clock second of a whole
// headless race on "douro" (car, stream, bridges, rules), beside a bare rig of the same car
// on the same ground in the same run; and the resident memory of a long endless run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <optional>

#include "content/content.h"
#include "platform/io/vfs.h"
#include "race/autopilot.h"
#include "race/race.h"
#include "world/endless.h"

namespace tarvenza {
namespace {

class CoreContent {
public:
    CoreContent() : vfs_(Vfs::open(TARVENZA_SOURCE_DIR)), content_(*vfs_, {}) { content_.start(); }
    const Content& content() const { return content_; }
    RaceSetup douro() const {
        RaceSetup s;
        s.map = content_.map_data("douro");
        return s;
    }

private:
    std::optional<Vfs> vfs_;
    Content content_;
};

CoreContent& core() {
    static CoreContent c;
    return c;
}

constexpr std::uint64_t RACE_STEPS = 120 * 120;  // two minutes of racing

void BM_WholeRaceDouro(benchmark::State& state) {
    const Autopilot pilot;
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

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An endless autopilot run kept going with a full tank; a crash is continued once, after
// which the run stops wherever it got to.
void BM_EndlessMemory(benchmark::State& state) {
    const Autopilot pilot;
    for (auto _ : state) {
        Race race(core().content(), core().douro());
        double at_1km = 0.0;
        while (race.dist() < 50000.0 && race.steps() < 120ull * 3600 * 2) {
            if (race.ended() && !race.continue_run()) break;
            race.car().fuel = race.car().params().tank;
            race.step(pilot.decide(race));
            if (at_1km == 0.0 && race.dist() >= 1000.0) at_1km = resident_mb();
        }
        state.counters["rss_mb_1km"] = at_1km;
        state.counters["rss_mb_end"] = resident_mb();
        state.counters["dist_km"] = race.dist() / 1000.0;
        state.counters["coin_items"] = static_cast<double>(race.items().coins().size());
        state.counters["chunks"] = static_cast<double>(race.terrain().chunks().size());
        state.counters["bodies"] = static_cast<double>(race.world().body_count());
    }
}
BENCHMARK(BM_EndlessMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tarvenza
