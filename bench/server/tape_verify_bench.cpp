// What checking posted score tapes costs the service: career runs verified per second per
// core (per CPU second of the process) through the verifier's queue and workers, store marks
// included, beside a plain headless drive of the same tape on one thread, in the same run.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "race/autopilot.h"
#include "race/race.h"
#include "server/sqlite_store.h"
#include "server/tape_verifier.h"

namespace tarvenza::server {
namespace {

constexpr const char* MAP = "douro";
constexpr std::uint64_t PILOT_STEPS = 120 * 60;  // the autopilot's minute
constexpr std::uint64_t MAX_STEPS = 120 * 600;   // then full gas until the run ends

// One career run as a player would post it: the autopilot's minute, then the pedal held down
// until a crash or an empty tank ends it.
ScoreClaim record_claim() {
    std::optional<Vfs> vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    Content content(*vfs, {});
    content.start();
    RaceSetup setup;
    setup.map = content.map_data(MAP);
    Race race(content, std::move(setup));
    Autopilot pilot;
    while (!race.ended() && race.steps() < MAX_STEPS)
        race.step(race.steps() < PILOT_STEPS ? pilot.decide(race) : Pedals{.gas = true});
    const RunStats stats = race.last_end() ? race.last_end()->stats : RunStats{};
    return {.player_id = "0000000a",
            .map = MAP,
            .car = race.car().car_id(),
            .levels = {},
            .dist = stats.dist,
            .time = stats.time,
            .tape = race.inputs()};
}

// The claim, recorded before the replay takes the process's one file tree.
struct Bench {
    ScoreClaim claim = record_claim();
    std::unique_ptr<TapeReplay> replay = TapeReplay::open(TARVENZA_SOURCE_DIR);
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvenza-bench-" + std::to_string(getpid()));
    std::unique_ptr<SqliteStore> store;

    Bench() {
        std::filesystem::create_directories(dir);
        store = SqliteStore::open(dir / "tarvenza.sqlite");
        NewAccount fresh;
        fresh.account.player_id = claim.player_id;
        fresh.account.name = "Ana";
        fresh.account.country = "PT";
        store->create_account(fresh);
        store->keep_best_score(claim.player_id, {claim.map, claim.dist}, 1);
    }
    ~Bench() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// CPU time of the whole process, workers included: on a busy machine the wall clock would
// count other programs' turns against the checks.
double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs per CPU second are runs per second per core.
void annotate(benchmark::State& state, double runs, double cpu_seconds) {
    state.counters["runs_per_s_per_core"] = cpu_seconds > 0.0 ? runs / cpu_seconds : 0.0;
    state.counters["tape_steps"] = static_cast<double>(bench().claim.tape.steps());
    state.counters["claim_m"] = bench().claim.dist;
}

// The baseline: the same tape driven on one thread, with no queue, check or store.
void BM_PlainDriveOfTheTape(benchmark::State& state) {
    Bench& b = bench();
    const double start = process_seconds();
    for (auto _ : state) benchmark::DoNotOptimize(b.replay->drive(b.claim));
    annotate(state, static_cast<double>(state.iterations()), process_seconds() - start);
}
BENCHMARK(BM_PlainDriveOfTheTape)->Unit(benchmark::kMillisecond)->UseRealTime();

// Claims through the verifier: each iteration queues a batch and waits for the workers.
void BM_VerifiedRuns(benchmark::State& state) {
    Bench& b = bench();
    const int workers = static_cast<int>(state.range(0));
    const std::size_t batch = static_cast<std::size_t>(workers) * 4;
    TapeVerifier verifier(*b.replay, *b.store, {.workers = workers, .queue_limit = batch},
                          [](std::string_view) {});
    if (!b.replay->reproduces(b.claim)) state.SkipWithError("the recorded run does not reproduce");
    const double start = process_seconds();
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch; ++i) verifier.submit(b.claim);
        verifier.wait_idle();
    }
    annotate(state, static_cast<double>(state.iterations() * batch), process_seconds() - start);
}
BENCHMARK(BM_VerifiedRuns)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvenza::server
