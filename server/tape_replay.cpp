#include "server/tape_replay.h"

#include <cmath>

#include "race/race.h"

namespace tarvenza::server {

std::unique_ptr<TapeReplay> TapeReplay::open(const std::filesystem::path& app_dir) {
    std::optional<Vfs> vfs = Vfs::open(app_dir);
    if (!vfs) return nullptr;
    std::unique_ptr<TapeReplay> replay(new TapeReplay(std::move(*vfs)));
    replay->content_.start();
    if (replay->content_.maps().empty()) return nullptr;
    return replay;
}

TapeReplay::TapeReplay(Vfs vfs) : vfs_(std::move(vfs)), content_(vfs_, {}) {}

TapeReplay::~TapeReplay() = default;

std::optional<TapeReplay::Outcome> TapeReplay::drive(const ScoreClaim& claim) const {
    std::optional<Race> race;
    {
        const std::lock_guard lock(content_mutex_);
        const MapEntry* map = content_.maps().find(claim.map);
        // An unknown car would silently race as the fallback one.
        if (!map || !map->endless || !content_.cars().find(claim.car)) return std::nullopt;
        RaceSetup setup;
        setup.map = content_.map_data(claim.map);
        setup.mode = RaceMode::career;
        setup.car_id = claim.car;
        setup.levels = claim.levels;
        race.emplace(content_, std::move(setup));
    }
    auto reader = claim.tape.reader();
    while (!race->ended() && race->steps() < claim.tape.steps()) race->step(reader.next());
    const auto& end = race->last_end();
    if (!race->ended() || !end) return Outcome{.ended = false, .steps = race->steps()};
    return Outcome{
        .ended = true, .steps = race->steps(), .dist = end->stats.dist, .time = end->stats.time};
}

bool TapeReplay::reproduces(const ScoreClaim& claim) const {
    const auto outcome = drive(claim);
    // The tape of a run stops on the step that ended it; pedals beyond it belong to no run
    // this tape can replay (a continued run, or a doctored tape).
    return outcome && outcome->ended && outcome->steps == claim.tape.steps() &&
           std::abs(outcome->dist - claim.dist) <= DIST_TOLERANCE &&
           std::abs(outcome->time - claim.time) <= TIME_TOLERANCE;
}

}  // namespace tarvenza::server
