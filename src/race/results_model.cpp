/*
 * Copies what the panel needs out of the race, the game and the content once, in the constructor,
 * so later changes to them do not alter the figures shown. The remaining methods derive titles,
 * counts and text from those stored values. Only coin_line goes back to the game, through the
 * translations pointer kept in tr_.
 */
#include "race/results_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/content.h"
#include "core/game.h"
#include "race/race.h"

namespace tarvenza {

namespace {

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string with_unit(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

ResultsModel::ResultsModel(const Race& race, const Game& game, const Content& content,
                           bool ads_available)
    : tr_(&game.translations()) {
    // A race without a recorded end gives a default RunEndInfo, so the model can still be built.
    const RunEndInfo end = race.last_end().value_or(RunEndInfo{});
    reason_ = end.stats.reason;
    distance_text_ = tr_->fmt(static_cast<std::int64_t>(std::floor(end.dist))) + " m";
    record_ = end.result.record;

    // A daily run leaves both star fields at their defaults, so the panel has nothing to pop in.
    shows_stars_ = race.mode() != RaceMode::daily;
    if (shows_stars_) {
        stars_ = game.stars_of(race.map_id());
        new_stars_ = end.result.new_stars;
    }

    coins_ = race.run_coins();
    // A speed is shown in whole km/h, cut rather than rounded, so a "100" was really reached.
    stats_ = {
        {tr_key("STAT_TOP_SPEED"), with_unit("%.0f km/h", std::floor(race.top_speed()))},
        {tr_key("STAT_AIR_TIME"), with_unit("%.1f s", race.air_total())},
        {tr_key("STAT_FLIPS"), std::to_string(race.car().stats.flips)},
        {tr_key("RES_TIME"), Game::fmt_time(race.run_time())},
    };

    const bool career = race.mode() == RaceMode::career;
    shows_rank_ = career && race.endless();
    if (career)
        next_map_ = next_track(race, game, content, end.finished || !end.result.new_stars.empty());
    offers_double_ = ads_available && race.doublable_coins() > 0;
    // finished() reads reason_, which therefore has to be set earlier in this constructor. A
    // finished run is never offered a continue.
    offers_continue_ = ads_available && !finished() && race.can_continue();
}

// The next career track, when this run has earned the way there: it finished, or it won a
// star; and the track must be open to the player.
std::optional<std::string> ResultsModel::next_track(const Race& race, const Game& game,
                                                    const Content& content, bool earned) {
    if (!earned) return std::nullopt;
    const std::vector<std::string> tracks = content.tracks();
    const auto here = std::find(tracks.begin(), tracks.end(), race.map_id());
    // The end check has to come first, because std::next on the end iterator is undefined. A map
    // that is not in the list, or is the last in it, has no next track.
    if (here == tracks.end() || std::next(here) == tracks.end()) return std::nullopt;
    const std::string& next = *std::next(here);
    if (!game.map_unlocked(next)) return std::nullopt;
    return next;
}

std::string_view ResultsModel::title_key() const {
    switch (reason_) {
        case RunEnd::finish:
            return tr_key("RES_FINISH");
        case RunEnd::fuel:
            return tr_key("RES_FUEL");
        // A crash shares the final return, which also gives a title for a value outside the enum.
        case RunEnd::crash:
            break;
    }
    return tr_key("RES_FLIPPED");
}

int ResultsModel::burst_coins(int coins) {
    if (coins <= 0) return 0;
    // The division drops the remainder: 39 coins give 4 flying coins, 100 give 4 + 2 = 6, and from
    // 400 on the result stays at 14.
    return std::min(COIN_BURST_MAX, COIN_BURST_BASE + coins / COIN_BURST_PER);
}

int ResultsModel::coins_shown_at(double t) const {
    if (coins_ <= 0) return coins_;
    // Counting starts at 0.45 + 0.3 = 0.75 s and ends at 1.65 s. Halfway, at 1.2 s, a run of 300
    // coins shows about 150; the clamp holds 0 before and the full count after.
    const double share = std::clamp((t - COIN_BURST_AT - COUNT_UP_AFTER) / COUNT_UP_TIME, 0.0, 1.0);
    return static_cast<int>(std::lround(share * coins_));
}

std::string ResultsModel::coin_line(int shown) const {
    return "+" + tr_->fmt(shown) + " " + tr_->tr("COINS_WORD");
}

std::string ResultsModel::rank_text(const Json& ranks, std::string_view country,
                                    const Translations& tr) {
    // A reply that is not a JSON object is treated like an empty one, so the lookups below only
    // ever run on an object with members.
    if (!ranks.is_object() || ranks.empty()) return tr.tr("RANK_OFFLINE");
    const auto place = [&](std::string_view key) {
        return tr.fmt(jget<std::int64_t>(ranks, key, 0));
    };
    return std::string(country) + " #" + place("country_rank") + "     " + tr.tr("WORLD") + " #" +
           place("world_rank");
}

}  // namespace tarvenza
