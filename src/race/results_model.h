#pragma once
// What the results panel shows and offers after a run has ended, worked out from the race,
// the player's records and the registry, without any drawing: the title for the way the run
// ended, the distance and the record badge, the stars and which of them pop in, the coin
// line with its burst and count-up, the statistics, the rank line, the next track and the
// two rewarded offers. The panel only lays these out; the timings of the end of a run live
// here beside them, so the panel and the race scene play them alike.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/career_rules.h"
#include "core/run_stats.h"
#include "core/translations.h"
#include "platform/base/color.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Content;
class Game;
class Race;

// The colour family of the panel's title.
enum class TitleTone { gold, red };

// One row of the statistics box: a translation key and its value as the player reads it.
struct StatLine {
    std::string_view key;
    std::string value;
};

class ResultsModel {
public:
    // ---- Timings of the end of a run ---------------------------------------------------
    // Before the panel shows, in game time, so the finish's slow motion stretches it.
    static constexpr double END_DELAY_FINISHED = 0.9;
    static constexpr double END_DELAY = 0.35;
    // The finish plays in slow motion for a moment of real time.
    static constexpr double SLOW_MOTION_SCALE = 0.4;
    static constexpr double SLOW_MOTION_TIME = 0.5;
    // After the panel shows, in seconds of the panel's own clock:
    static constexpr double STAR_POP_DELAY = 0.35;  // the first new star
    static constexpr double STAR_POP_STEP = 0.3;    // between stars, by index
    static constexpr double COIN_BURST_AT = 0.45;
    static constexpr int COIN_BURST_BASE = 4;
    static constexpr int COIN_BURST_PER = 40;  // one more flying coin per this many earned
    static constexpr int COIN_BURST_MAX = 14;
    static constexpr double COUNT_UP_AFTER = 0.3;  // after the burst starts
    static constexpr double COUNT_UP_TIME = 0.9;
    static constexpr double ENTRANCE_SCALE = 0.85;  // the column grows from this scale
    static constexpr double ENTRANCE_GROW = 0.25;
    static constexpr double ENTRANCE_FADE = 0.2;
    static constexpr double RUN_ENDED_AFTER = 0.9;  // real time, for the ad scheduler

    static constexpr Color FLIPPED_RED{0.85f, 0.12f, 0.1f};

    // The panel for the race's last end, in the game's language now. `ads_available`: whether
    // a rewarded ad can be shown. The model reads the game's texts later (the coin line), so
    // it lives no longer than the game.
    ResultsModel(const Race& race, const Game& game, const Content& content, bool ads_available);

    // Game time from the end of a run to the panel.
    static double end_delay(bool finished) { return finished ? END_DELAY_FINISHED : END_DELAY; }
    // The rank line once the score reply has come: "RANK_OFFLINE" for an empty reply, else
    // the country and world places.
    static std::string rank_text(const Json& ranks, std::string_view country,
                                 const Translations& tr);

    RunEnd reason() const { return reason_; }
    bool finished() const { return reason_ == RunEnd::finish; }
    std::string_view title_key() const;
    TitleTone title_tone() const {
        return reason_ == RunEnd::crash ? TitleTone::red : TitleTone::gold;
    }

    const std::string& distance_text() const { return distance_text_; }  // "1.234 m"
    bool record() const { return record_; }

    bool shows_stars() const { return shows_stars_; }
    const Stars& stars() const { return stars_; }
    const std::vector<int>& new_stars() const { return new_stars_; }
    // Seconds after the panel shows that the star of this index pops in.
    static double star_pop_at(int index) { return STAR_POP_DELAY + STAR_POP_STEP * index; }

    int coins() const { return coins_; }
    // How many coins fly to the coin line for a run's coins; none for a run without coins.
    static int burst_coins(int coins);
    int burst_coins() const { return burst_coins(coins_); }
    // The coin count the line shows this long after the panel showed: the run's coins from
    // the start when it earned none, else 0 until the count-up, then rising to them.
    int coins_shown_at(double t) const;
    // "+1.234 coins" for a shown count.
    std::string coin_line(int shown) const;

    const std::vector<StatLine>& stats() const { return stats_; }

    // Endless career runs show their world and country rank, waiting for the score reply.
    bool shows_rank() const { return shows_rank_; }
    static constexpr std::string_view RANK_WAITING_KEY = tr_key("RANK_WAIT");

    // The track that "next" loads, when the button shows.
    const std::optional<std::string>& next_map() const { return next_map_; }
    bool offers_double() const { return offers_double_; }
    bool offers_continue() const { return offers_continue_; }

private:
    static std::optional<std::string> next_track(const Race& race, const Game& game,
                                                 const Content& content, bool earned);

    const Translations* tr_;
    RunEnd reason_ = RunEnd::crash;
    std::string distance_text_;
    bool record_ = false;
    bool shows_stars_ = false;
    Stars stars_{};
    std::vector<int> new_stars_;
    int coins_ = 0;
    std::vector<StatLine> stats_;
    bool shows_rank_ = false;
    std::optional<std::string> next_map_;
    bool offers_double_ = false;
    bool offers_continue_ = false;
};

}  // namespace tarvenza
