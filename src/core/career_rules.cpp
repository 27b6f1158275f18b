/*
 * Scores career and daily runs on JSON records and adds them to the running totals. Stars have two
 * sources: on endless maps they are worked out from the stored best distance, on finite maps they
 * are stored flags that stay once won. Submitting a run compares the stars before and after the
 * update and reports the difference. Entries and totals are changed in place, and one that is not
 * an object is replaced first; storing them is left to the caller.
 */
#include "core/career_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/base/saturating.h"

namespace tarvenza {

namespace {

double real_of(const Json& record, std::string_view key) { return jget<double>(record, key, 0.0); }
std::int64_t count_of(const Json& record, std::string_view key) {
    return jget<std::int64_t>(record, key, 0);
}

Stars stored_stars(const Json& entry) {
    const Json list = jarray(entry, "stars");
    Stars stars{};
    // Slots the list lacks stay false, and a value that is not a boolean, such as 1, counts as not
    // won.
    for (std::size_t i = 0; i < stars.size() && i < list.size(); ++i)
        stars[i] = list[i].is_boolean() && list[i].get<bool>();
    return stars;
}

// Gives star indices from 0: going from {true, false, false} to {true, true, false} yields {1}.
std::vector<int> newly_won(const Stars& before, const Stars& after) {
    std::vector<int> won;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] && !before[i]) won.push_back(static_cast<int>(i));
    return won;
}

}  // namespace

std::array<double, 3> CareerRules::star_distances(const Json& map) {
    std::array<double, 3> dist = DEFAULT_STAR_DIST;
    const Json list = jarray(map, "stars");
    // A list that is too short is ignored whole; in a long enough one, only the entries that are
    // not numbers keep their default.
    if (list.size() < dist.size()) return dist;
    for (std::size_t i = 0; i < dist.size(); ++i)
        if (list[i].is_number()) dist[i] = list[i].get<double>();
    return dist;
}

Stars CareerRules::stars(const Json& entry, const Json& map) {
    if (!jget<bool>(map, "endless", false)) return stored_stars(entry);
    const double best = real_of(entry, "best_dist");
    const auto dist = star_distances(map);
    Stars stars{};
    // Reaching a distance exactly wins its star. With distances 500, 1000 and 2000, a best of 1200
    // gives the first two.
    for (std::size_t i = 0; i < stars.size(); ++i) stars[i] = best >= dist[i];
    return stars;
}

int CareerRules::count(const Stars& stars) {
    return static_cast<int>(std::count(stars.begin(), stars.end(), true));
}

RunResult CareerRules::submit_endless(Json& entry, const Json& map, double dist) {
    if (!entry.is_object()) entry = Json::object();
    // Must be read before the best distance is written: endless stars derive from it, so
    // afterwards both sides would be equal and no star would count as new.
    const Stars before = stars(entry, map);
    const double best = real_of(entry, "best_dist");
    RunResult result;
    // A tie is no record. A run that is not above MIN_RECORD_DIST leaves the old best in place,
    // even on a first attempt.
    result.record = dist > best && dist > MIN_RECORD_DIST;
    entry["best_dist"] = result.record ? dist : best;
    entry["runs"] = add_sat<std::int64_t>(count_of(entry, "runs"), 1);
    result.new_stars = newly_won(before, stars(entry, map));
    return result;
}

RunResult CareerRules::submit_finite(Json& entry, const Json& objectives, const CareerRun& run) {
    if (!entry.is_object()) entry = Json::object();
    const Stars stored = stored_stars(entry);
    const int coin_goal = jget<int>(objectives, "coins", NO_COIN_OBJECTIVE);
    const Stars earned = {run.finished, run.coins >= coin_goal, run.trick_ok};
    Stars kept{};
    // Stars may come from different runs: with the first stored and only the second earned now,
    // both are kept and only index 1 is reported as new.
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = stored[i] || earned[i];

    RunResult result;
    result.new_stars = newly_won(stored, kept);
    double best_time = real_of(entry, "best_time");
    double best_dist = real_of(entry, "best_dist");
    // A time of 0 stands for no finish yet, which is also how a missing time reads. It needs its
    // own flag because no real time would be below 0.
    const bool never_finished = best_time == 0.0;
    if (run.finished) {
        result.record = never_finished || run.time < best_time;
        if (result.record) best_time = run.time;
    } else {
        // Once the map has been finished, an unfinished run is no record however far it got,
        // though its distance can still raise the stored best below.
        result.record = never_finished && run.dist > best_dist;
    }
    best_dist = std::max(best_dist, run.dist);

    entry["stars"] = Json::array({kept[0], kept[1], kept[2]});
    entry["best_dist"] = best_dist;
    entry["best_time"] = best_time;
    return result;
}

bool CareerRules::beats_daily(const Json& best, double dist, double time, bool finished) {
    const double best_time = real_of(best, "time");
    // A finish beats a best without one, and between two finishes the shorter time wins. Against a
    // stored time of 60, an unfinished run loses at any distance.
    if (finished) return best_time == 0.0 || time < best_time;
    return best_time == 0.0 && dist > real_of(best, "dist");
}

Json CareerRules::daily_entry(double dist, double time, bool finished) {
    // An unfinished run stores time 0, which beats_daily reads as no finish.
    return {{"dist", dist}, {"time", finished ? time : 0.0}};
}

void CareerRules::add_totals(Json& totals, const RunStats& run,
                             const std::optional<RunStats>& counted) {
    if (!totals.is_object()) totals = initial_totals();
    const auto add_count = [&](std::string_view key, std::int64_t n) {
        totals[std::string(key)] = add_sat(count_of(totals, key), n);
    };
    // A real sum beyond a double's reach would be stored as null and read back as nothing.
    const auto add_real = [&](std::string_view key, double v) {
        totals[std::string(key)] =
            std::min(real_of(totals, key) + v, std::numeric_limits<double>::max());
    };
    // Peaks need no subtraction for a continued run, since comparing the same peak twice changes
    // nothing.
    const auto keep_max = [&](std::string_view key, double v) {
        totals[std::string(key)] = std::max(real_of(totals, key), v);
    };
    // A continued run adds only what it has gained since its earlier end; a car put back
    // behind its old end has driven no new distance.
    const RunStats before = counted.value_or(RunStats{});
    // With 800 already counted, a distance of 1000 adds 200 and one of 700 adds 0 instead of
    // lowering the total.
    const auto gain = [](auto now, auto then) { return std::max(now - then, decltype(now){}); };
    // A continued run was already counted as a run at its earlier end.
    add_count("runs", counted ? 0 : 1);
    add_real("dist", gain(run.dist, before.dist));
    add_count("coins", gain(run.coins, before.coins));
    add_count("flips", gain(run.flips, before.flips));
    add_real("air", gain(run.air, before.air));
    keep_max("max_air", run.max_air);
    keep_max("top_speed", run.top_speed);
    add_real("time", gain(run.time, before.time));
    keep_max("best_run", run.dist);
    // Each end counts by its own reason, so a run that crashes, is continued and crashes again
    // adds one run but two crashes.
    add_count("crashes", run.reason == RunEnd::crash ? 1 : 0);
    add_count("fuel_outs", run.reason == RunEnd::fuel ? 1 : 0);
}

// Counts start as integers and measures as reals, matching the types add_totals reads and writes
// back.
Json CareerRules::initial_totals() {
    return {{"runs", 0},    {"dist", 0.0},    {"coins", 0},       {"flips", 0},
            {"air", 0.0},   {"max_air", 0.0}, {"top_speed", 0.0}, {"time", 0.0},
            {"crashes", 0}, {"fuel_outs", 0}, {"best_run", 0.0}};
}

}  // namespace tarvenza
