// Long endless runs kept going by the autopilot: what a run keeps in memory and what one step
// costs at 1 km (the baseline) and at every mark further on, up to 50 km or 1000 km; what a
// ghost file costs per minute of running, beside the raw floats of the first file format; and
// the longest append to a long recording, beside a plain vector's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core_content.h"
#include "platform/io/zstd_codec.h"
#include "race/autopilot.h"
#include "race/race.h"

namespace tarvenza {
namespace {

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// CPU time rather than wall time: the figures should not depend on what else the machine runs.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

constexpr double STUCK_SECONDS = 20.0;  // without a metre of progress, the car is set on
constexpr double STUCK_HOP_PX = 400.0;
constexpr double SLOWEST_KMH = 15.0;          // the step budget of a soak allows this average speed
constexpr std::uint64_t COST_WINDOW = 60000;  // steps timed after each mark (500 s of running)

// One endless run kept going: the tank stays full, every end is continued, and a car that has
// not gained a metre in STUCK_SECONDS is set down a little further on.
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

RaceSetup soak_setup() {
    RaceSetup setup = core().douro();
    setup.levels.tank = 10;
    setup.levels.engine = 6;
    setup.continues = std::numeric_limits<int>::max();
    return setup;
}

std::vector<double> marks_up_to(double km) {
    std::vector<double> marks;
    for (double m : {1.0, 10.0, 50.0, 100.0, 250.0, 500.0, 1000.0})
        if (m <= km) marks.push_back(m);
    return marks;
}

// What the run holds at a mark: resident memory beside the part of it the recording takes
// (ghost frames and pedal tape grow with the run by design); the world's live objects; and
// the mean CPU cost of the next COST_WINDOW steps, the autopilot's decisions included.
class MarkReport {
public:
    MarkReport(benchmark::State& state, Race& race, SoakDriver& driver, double km)
        : state_(state),
          race_(race),
          driver_(driver),
          label_(std::to_string(static_cast<int>(km)) + "km") {}

    bool take() {
        const double recording = mib(race_.frames().bytes() + race_.inputs().bytes());
        counter("rss_mb") = resident_mb();
        counter("rss_less_recording_mb") = resident_mb() - recording;
        counter("recording_mb") = recording;
        counter("bodies") = static_cast<double>(race_.world().body_count());
        counter("chunks") = static_cast<double>(race_.terrain().chunks().size());
        const double t0 = thread_cpu_us();
        const std::uint64_t s0 = race_.steps();
        while (race_.steps() - s0 < COST_WINDOW)
            if (!driver_.step()) return false;
        counter("step_us") = (thread_cpu_us() - t0) / static_cast<double>(COST_WINDOW);
        return true;
    }

private:
    double& counter(const std::string& name) { return state_.counters[name + "_" + label_].value; }

    benchmark::State& state_;
    Race& race_;
    SoakDriver& driver_;
    std::string label_;
};

// Arg: the distance in km. Each mark's figures sit beside those of the first kilometre.
void BM_EndlessSoak(benchmark::State& state) {
    const auto target_km = static_cast<double>(state.range(0));
    const auto max_steps = static_cast<std::uint64_t>(target_km / SLOWEST_KMH * 3600.0 * 120.0);
    for (auto _ : state) {
        Race race(core().content(), soak_setup());
        SoakDriver driver(race);
        for (double km : marks_up_to(target_km)) {
            while (race.dist() < km * 1000.0 && race.steps() < max_steps && driver.step()) {
            }
            if (race.dist() < km * 1000.0 || !MarkReport(state, race, driver, km).take()) break;
        }
        state.counters["dist_km"] = race.dist() / 1000.0;
        state.counters["sim_h"] = race.run_time() / 3600.0;
        state.counters["hops"] = driver.hops();
        state.counters["samples"] = static_cast<double>(race.terrain().heights().size());
        state.counters["coin_items"] = static_cast<double>(race.items().coins().size());
        state.counters["checkpoints"] = static_cast<double>(race.checkpoints().size());
    }
}
BENCHMARK(BM_EndlessSoak)->Arg(50)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

// The first file format held the poses as raw 32-bit floats.
std::size_t raw_float_file_bytes(const GhostRecord& rec) {
    std::string raw = "TZG1" + std::string(8, '\0') + rec.inputs.to_json().dump();
    for (std::size_t i = 0; i < rec.frames.size(); ++i)
        for (float v : rec.frames[i]) raw.append(reinterpret_cast<const char*>(&v), sizeof v);
    return zstd_compress(raw).size();
}

// A ten-minute autopilot run on "douro" saved as a ghost: KiB per minute of running.
void BM_GhostFilePerMinute(benchmark::State& state) {
    for (auto _ : state) {
        Race race(core().content(), soak_setup());
        SoakDriver driver(race);
        while (race.run_time() < 600.0 && driver.step()) {
        }
        GhostRecord rec;
        rec.frames = race.frames();
        rec.inputs = race.inputs();
        const double minutes = race.run_time() / 60.0;
        const std::string file = rec.encode();
        state.counters["kib_per_min"] = static_cast<double>(file.size()) / 1024.0 / minutes;
        state.counters["raw_float_kib_per_min"] =
            static_cast<double>(raw_float_file_bytes(rec)) / 1024.0 / minutes;
        rec.inputs.clear();
        state.counters["poses_only_kib_per_min"] =
            static_cast<double>(rec.encode().size()) / 1024.0 / minutes;
    }
}
BENCHMARK(BM_GhostFilePerMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

// The longest single frame append over a 55-minute recording, µs of CPU: the frame blocks
// beside a plain vector (the baseline), which copies every frame taken so far when it doubles.
template <typename Store>
void BM_LongestFrameAppend(benchmark::State& state) {
    constexpr std::size_t FRAMES = 55 * 60 * 40;
    const GhostFrame frame{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    for (auto _ : state) {
        Store frames;
        double longest = 0.0;
        for (std::size_t i = 0; i < FRAMES; ++i) {
            const double t0 = thread_cpu_us();
            frames.push_back(frame);
            const double spent = thread_cpu_us() - t0;
            longest = std::max(longest, spent);
        }
        benchmark::DoNotOptimize(frames[FRAMES / 2]);
        state.counters["longest_append_us"] = longest;
    }
}
BENCHMARK(BM_LongestFrameAppend<GhostFrames>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestFrameAppend<std::vector<GhostFrame>>)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvenza
