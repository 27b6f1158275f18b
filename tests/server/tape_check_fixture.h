#pragma once
// One real career run on the core pack's first track, driven headless with the pedal held
// down until it ends, and its claim as the game would post it. The run is recorded before any
// replay opens the game's files (a process holds one file tree at a time).
#include <string>

#include "server/score_claim.h"
#include "support/core_race.h"

namespace tarvenza::server::test {

inline const char* const TAPE_MAP = "douro";

inline ScoreClaim recorded_claim() {
    static const ScoreClaim claim = [] {
        CoreRace core(TAPE_MAP);
        Race& race = core.race();
        // Full gas, a touch of nitro at the start and a lift later: a tape of several runs.
        while (!race.ended() && race.steps() < 180 * 120) {
            const std::uint64_t s = race.steps();
            race.step({.gas = s < 600 || s > 700, .brake = false, .nitro = s > 120 && s < 240});
        }
        const RunStats stats = race.last_end() ? race.last_end()->stats : RunStats{};
        return ScoreClaim{.player_id = "0000000a",
                          .map = TAPE_MAP,
                          .car = race.car().car_id(),
                          .levels = {},
                          .dist = stats.dist,
                          .time = stats.time,
                          .tape = race.inputs()};
    }();
    return claim;
}

}  // namespace tarvenza::server::test
