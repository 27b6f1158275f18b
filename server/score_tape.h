#pragma once
// The optional pedal tape of a score post: "tape", the run's pedals as the game keeps them
// ([[pedal bits, steps], ...]), and "levels", the car's upgrade levels ({"engine": 3, ...};
// absent: all level 1), without which the tape cannot be driven again.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/defs.h"
#include "race/input_tape.h"

namespace tarvenza::server {

struct ScoreTape {
    // A tape's coded runs, and its length: half an hour of driving at 120 steps a second.
    // Each step of a tape costs a physics step to check.
    static constexpr std::size_t RUNS_MAX = 8192;
    static constexpr std::uint64_t STEPS_MAX = 30 * 60 * 120;

    enum class Status { Absent, Sound, Malformed, TooLarge };

    Status status = Status::Absent;
    InputTape tape;
    UpgradeLevels levels;

    static ScoreTape read(const nlohmann::json& body);
};

}  // namespace tarvenza::server
