// What a player's machine pays for a race. A physics step of a headless race (car, stream,
// bridges, items, rules) beside a bare Box2D rig of the same car over the same map's ground,
// measured in turn in the same run; and the resident memory of a long endless run.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "../support/torque_drive.h"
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
    RaceSetup setup(const char* map_id) const {
        RaceSetup s;
        s.map = content_.map_data(map_id);
        return s;
    }
    RaceSetup douro() const { return setup("douro"); }

private:
    std::optional<Vfs> vfs_;
    Content content_;
};

CoreContent& core() {
    static CoreContent c;
    return c;
}

constexpr std::uint64_t RACE_STEPS = 120 * 120;  // two minutes of racing

// CPU time of this thread: other programs on a busy machine do not count against a run.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time spent in the measured steps, and the ground they covered.
struct StepCost {
    double seconds = 0.0;
    std::uint64_t steps = 0;
    double metres = 0.0;

    double us_per_step() const { return steps ? seconds * 1e6 / static_cast<double>(steps) : 0.0; }
    double kmh() const {
        return steps ? metres / (static_cast<double>(steps) * Race::STEP) * 3.6 : 0.0;
    }
};

// The race as the autopilot drives it, with the tank kept full. The pilot's pedals are taken
// down on a first run and played back to a second, which is timed: a run is a pure function
// of its pedals, so the second run is the same race without the pilot's own cost.
StepCost race_steps(const char* map_id) {
    std::vector<Pedals> pedals;
    {
        Race race(core().content(), core().setup(map_id));
        Autopilot pilot;
        while (!race.ended() && pedals.size() < RACE_STEPS) {
            race.car().fuel = race.car().params().tank;
            pedals.push_back(pilot.decide(race));
            race.step(pedals.back());
        }
    }
    Race race(core().content(), core().setup(map_id));
    StepCost cost;
    const double t0 = thread_seconds();
    for (const Pedals& p : pedals) {
        race.car().fuel = race.car().params().tank;
        race.step(p);
    }
    cost.seconds = thread_seconds() - t0;
    cost.steps = pedals.size();
    cost.metres = race.dist();
    return cost;
}

// The floor the race stands on: the game's own car rig (its chassis pieces, head sensor,
// wheels and sprung joints, as Vehicle builds them) over the map's ground in the game's chunk
// chains, and nothing else in the world. No game rules run: each step only turns the wheels
// by torque toward a cruising speed and steps the world. A rig that ends up on its roof or
// stuck is set back on its wheels a little further on; `set_backs` counts those.
class BareRig {
public:
    static constexpr double GROUND_M = 4500.0;

    explicit BareRig(const Json& map)
        : world_({0.0, 760.0 * Defs::map_physics(map).gravity}), terrain_(world_), car_(world_) {
        terrain_.build_endless(map);
        Endless stream(map);
        while (terrain_.length_px() < GROUND_M * Defs::PPM)
            terrain_.extend(stream.next_segment().points);
        car_.setup(core().content(), Defs::FALLBACK_CAR, {}, start(Race::START_X));
        car_.apply_map_physics(Defs::map_physics(map));
    }

    int set_backs() const { return set_backs_; }

    StepCost drive(double kmh, std::uint64_t steps) {
        const double target =
            kmh / 3.6 * Defs::PPM / car_.params().radius;  // wheel spin at that pace
        StepCost cost;
        double travelled = 0.0;
        const double t0 = thread_seconds();
        for (; cost.steps < steps; ++cost.steps) {
            const double x = car_.position().x;
            bench::drive_by_torque(world_, car_, target);
            world_.step(Race::STEP);
            travelled += car_.position().x - x;
            set_back_when_stuck();
        }
        cost.seconds = thread_seconds() - t0;
        cost.metres = travelled / Defs::PPM;
        return cost;
    }

private:
    static constexpr double STUCK_SECONDS = 3.0;

    Vec2 start(double x) const { return {x, terrain_.height_at(x) - Race::START_ABOVE}; }

    void set_back_when_stuck() {
        const Vec2 at = car_.position();
        const bool upside_down = std::abs(std::remainder(car_.angle() - terrain_.slope_at(at.x),
                                                         2.0 * std::numbers::pi)) > 1.9;
        stuck_ = car_.speed_kmh() < 3.0 || upside_down ? stuck_ + Race::STEP : 0.0;
        const bool near_end = at.x > terrain_.length_px() - 300.0 * Defs::PPM;
        if (stuck_ < STUCK_SECONDS && !near_end) return;
        const double x = near_end ? Race::START_X : at.x + 400.0;
        car_.respawn(start(x), terrain_.slope_at(x));
        stuck_ = 0.0;
        ++set_backs_;
    }

    PhysicsWorld world_;
    Terrain terrain_;
    Vehicle car_;
    double stuck_ = 0.0;
    int set_backs_ = 0;
};

// One race step against one step of the bare rig on the same map, the rig cruising at the
// race's own mean pace. The benchmark's time is the race's; ratio is race over rig.
void BM_RaceStepOverBareRig(benchmark::State& state, const char* map_id) {
    StepCost race, rig;
    int set_backs = 0;
    for (auto _ : state) {
        const StepCost r = race_steps(map_id);
        BareRig bare(core().setup(map_id).map);
        const StepCost b = bare.drive(r.kmh(), r.steps);
        set_backs += bare.set_backs();
        state.SetIterationTime(r.seconds);
        for (auto [sum, one] : {std::pair{&race, &r}, std::pair{&rig, &b}}) {
            sum->seconds += one->seconds;
            sum->steps += one->steps;
            sum->metres += one->metres;
        }
    }
    state.counters["race_us"] = race.us_per_step();
    state.counters["rig_us"] = rig.us_per_step();
    state.counters["ratio"] = race.us_per_step() / rig.us_per_step();
    state.counters["race_kmh"] = race.kmh();
    state.counters["rig_kmh"] = rig.kmh();
    state.counters["set_backs"] = benchmark::Counter(set_backs, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_RaceStepOverBareRig, douro, "douro")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RaceStepOverBareRig, serra_alta, "serra_alta")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
