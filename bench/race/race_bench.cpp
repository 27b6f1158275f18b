// What a player's machine pays for a race: a physics step of a headless race (car, stream,
// bridges, items, rules) beside a bare Box2D rig of the same car over the same map's ground,
// measured in turn in the same run. The long endless runs are in soak_bench.cpp.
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
#include "core_content.h"
#include "race/autopilot.h"
#include "race/race.h"
#include "world/endless.h"

namespace tarvenza {
namespace {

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

}  // namespace
}  // namespace tarvenza
