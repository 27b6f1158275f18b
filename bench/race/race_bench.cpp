// What a player's machine pays for a race: simulated seconds per wall-clock second of a whole
// headless race on "douro" (car, stream, bridges, rules), beside a bare rig of the same car
// on the same ground in the same run; and the resident memory of a long endless run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <limits>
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

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

constexpr double SOAK_KM = 50.0;
constexpr double STUCK_SECONDS = 20.0;   // without a metre of progress, the car is set on
constexpr double STUCK_HOP_PX = 400.0;
constexpr std::uint64_t SOAK_MAX_STEPS = 120ull * 3600 * 6;

// One endless run kept going to SOAK_KM: the tank stays full, every end is continued, and a
// car that has not gained a metre in STUCK_SECONDS is set down a little further on.
class SoakDriver {
public:
    explicit SoakDriver(Race& race) : race_(race) {}

    bool step() {
        if (race_.ended() && !race_.continue_run()) return false;
        race_.car().fuel = race_.car().params().tank;
        race_.step(pilot_.decide(race_));
        unstick();
        return true;
    }
    int hops() const { return hops_; }

private:
    void unstick() {
        const double x = race_.car().position().x;
        if (x > best_x_ + Defs::PPM) {
            best_x_ = x;
            since_best_ = 0.0;
            return;
        }
        since_best_ += Race::STEP;
        if (since_best_ < STUCK_SECONDS) return;
        const double on = best_x_ + STUCK_HOP_PX;
        const Terrain& t = race_.terrain();
        race_.car().respawn({on, t.height_at(on) - Race::RESPAWN_ABOVE}, t.slope_at(on));
        best_x_ = on;
        since_best_ = 0.0;
        ++hops_;
    }

    Race& race_;
    Autopilot pilot_{};
    double best_x_ = 0.0;
    double since_best_ = 0.0;
    int hops_ = 0;
};

double kib(std::size_t bytes) { return static_cast<double>(bytes) / 1024.0; }

// The resident memory of a long endless run, after its first kilometre and at 50 km, with
// what the run legitimately keeps (the ghost frames and the pedal tape) beside it.
void BM_EndlessMemory(benchmark::State& state) {
    for (auto _ : state) {
        RaceSetup setup = core().douro();
        setup.levels.tank = 10;
        setup.levels.engine = 6;
        setup.continues = std::numeric_limits<int>::max();
        Race race(core().content(), std::move(setup));
        SoakDriver driver(race);
        double at_1km = 0.0;
        while (race.dist() < SOAK_KM * 1000.0 && race.steps() < SOAK_MAX_STEPS && driver.step()) {
            if (at_1km == 0.0 && race.dist() >= 1000.0) at_1km = resident_mb();
        }
        state.counters["rss_mb_1km"] = at_1km;
        state.counters["rss_mb_end"] = resident_mb();
        state.counters["dist_km"] = race.dist() / 1000.0;
        state.counters["sim_min"] = race.run_time() / 60.0;
        state.counters["ghost_kib"] = kib(race.frames().size() * sizeof(GhostFrame));
        state.counters["tape_kib"] = kib(race.inputs().bytes());
        state.counters["hops"] = driver.hops();
        state.counters["samples"] = static_cast<double>(race.terrain().heights().size());
        state.counters["coin_items"] = static_cast<double>(race.items().coins().size());
        state.counters["chunks"] = static_cast<double>(race.terrain().chunks().size());
        state.counters["bodies"] = static_cast<double>(race.world().body_count());
    }
}
BENCHMARK(BM_EndlessMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tarvenza
