/*
 * Reads a score post's optional tape and levels into a status and the decoded data. The run count
 * is checked before decoding, and levels only after the tape has passed. Rely on the data only
 * when the status is Sound: a refused post may still carry a decoded tape.
 */
#include "server/score_tape.h"

#include <algorithm>

namespace tarvenza::server {

namespace {

bool sound_levels(const nlohmann::json& levels) {
    if (!levels.is_object()) return false;
    return std::ranges::all_of(levels.items(), [](const auto& entry) {
        const auto& value = entry.value();
        return std::ranges::find(Defs::CATS, entry.key()) != Defs::CATS.end() &&
               value.is_number_integer() && value.template get<std::int64_t>() >= 1 &&
               value.template get<std::int64_t>() <= Defs::MAX_LEVEL;
    });
}

}  // namespace

ScoreTape ScoreTape::read(const nlohmann::json& body) {
    ScoreTape out;
    const auto tape = body.find("tape");
    if (tape == body.end()) return out;
    // Set ahead of the checks, so an early return below reports Malformed unless it sets TooLarge.
    out.status = Status::Malformed;
    if (!tape->is_array() || tape->empty()) return out;
    if (tape->size() > RUNS_MAX) {
        out.status = Status::TooLarge;
        return out;
    }
    out.tape = InputTape::from_json(*tape);
    if (out.tape.steps() == 0) return out;
    // A few runs can code very many steps, so steps have their own limit: 30 * 60 * 120 = 216000.
    if (out.tape.steps() > STEPS_MAX) {
        out.status = Status::TooLarge;
        return out;
    }
    const auto levels = body.find("levels");
    if (levels != body.end()) {
        if (!sound_levels(*levels)) return out;
        out.levels = UpgradeLevels::from_json(*levels);
    }
    out.status = Status::Sound;
    return out;
}

}  // namespace tarvenza::server
