#pragma once
// The rules of career progress over the stored records: the stars of a map, what a run
// changes in its map's entry, when a daily result beats the day's best and how a run adds to
// the lifetime totals. Pure functions of the records, so they can be checked without files.
#include <array>
#include <optional>
#include <string_view>

#include "core/run_result.h"
#include "core/run_stats.h"
#include "platform/io/json_util.h"

namespace tarvenza {

using Stars = std::array<bool, 3>;

// One career run as the race reports it.
struct CareerRun {
    bool finished = false;
    double dist = 0.0;  // metres
    double time = 0.0;  // seconds
    int coins = 0;      // coins collected in the run
    bool trick_ok = false;
};

class CareerRules {
public:
    // Distances of the three stars of an endless map without its own.
    static constexpr std::array<double, 3> DEFAULT_STAR_DIST = {500.0, 1500.0, 3000.0};
    // The coin objective of a map that sets none: out of reach.
    static constexpr int NO_COIN_OBJECTIVE = 999999;
    // An endless run must get farther than this to count as a record.
    static constexpr double MIN_RECORD_DIST = 1.0;

    static std::array<double, 3> star_distances(const Json& map);
    // Endless maps: which star distances the best distance reached; other maps: the stored
    // flags. `map` is the map record, empty when the map is not registered.
    static Stars stars(const Json& entry, const Json& map);
    static int count(const Stars& stars);

    // Applies the run to the map's entry (a copy of the stored one, or an empty object).
    static RunResult submit_endless(Json& entry, const Json& map, double dist);
    static RunResult submit_finite(Json& entry, const Json& objectives, const CareerRun& run);

    // Whether the run beats the stored best of its date (an empty object when none).
    static bool beats_daily(const Json& best, double dist, double time, bool finished);
    static Json daily_entry(double dist, double time, bool finished);

    // Adds a run's figures to the lifetime totals. `counted` is what earlier ends of the same
    // run (before a continue) already added: the run then counts once, with what it gained
    // since; none for a fresh run.
    static void add_totals(Json& totals, const RunStats& run,
                           const std::optional<RunStats>& counted = std::nullopt);
    static Json initial_totals();
};

}  // namespace tarvenza
