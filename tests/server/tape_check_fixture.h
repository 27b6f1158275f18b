#pragma once
// One real career run on the core pack's first track, driven headless with the pedal held
// down until it ends: what the race hands its score post, and the claim as the game would post
// it. The run is recorded before any replay opens the game's files (a process holds one file
// tree at a time).
#include <string>

#include "server/score_claim.h"
#include "support/core_race.h"

namespace tarvenza::server::test {

inline const char* const TAPE_MAP = "douro";

struct RecordedRun {
    std::string car;
    RunStats stats;
    RunTape tape;
};

inline const RecordedRun& recorded_run() {
    static const RecordedRun run = [] {
        CoreRace core(TAPE_MAP);
        Race& race = core.race();
        // Full gas, a touch of nitro at the start and a lift later: a tape of several runs.
        while (!race.ended() && race.steps() < 180 * 120) {
            const std::uint64_t s = race.steps();
            race.step({.gas = s < 600 || s > 700, .brake = false, .nitro = s > 120 && s < 240});
        }
        return RecordedRun{.car = race.car().car_id(),
                           .stats = race.last_end() ? race.last_end()->stats : RunStats{},
                           .tape = race.run_tape().value_or(RunTape{})};
    }();
    return run;
}

inline ScoreClaim recorded_claim() {
    const RecordedRun& run = recorded_run();
    return ScoreClaim{.player_id = "0000000a",
                      .map = TAPE_MAP,
                      .car = run.car,
                      .levels = run.tape.levels,
                      .dist = run.stats.dist,
                      .time = run.stats.time,
                      .tape = run.tape.pedals};
}

}  // namespace tarvenza::server::test
