#pragma once
// One run, from the start line to its result, without any drawing: the physics world, the
// terrain (built whole, or streamed for endless tracks with its bridges), the items, the car
// and the rules of the run (start, pickups, checkpoints, finish, fuel, falling off), the
// ghost and the end of the run with its scoring. The race scene, the headless driver, the
// ghost verifier, the tests and the benchmarks all run this same object.
//
// A run is a pure function of (map, car, levels, pedals per step): nothing here reads a
// clock, and every step has the fixed length STEP. Each step runs in this order:
//     race rules (pedals, pickups, progress, stream)  ->  driver's head  ->  car  ->  world
//     ->  car's news
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/defs.h"
#include "core/game.h"
#include "core/run_result.h"
#include "core/run_stats.h"
#include "physics/physics_world.h"
#include "platform/base/color.h"
#include "platform/base/fixed_step.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"
#include "race/ghost_playback.h"
#include "race/ghost_record.h"
#include "race/ghost_store.h"
#include "race/input_tape.h"
#include "race/race_items.h"
#include "race/run_tape.h"
#include "vehicle/driver_head.h"
#include "vehicle/ground_probe.h"
#include "vehicle/vehicle.h"
#include "world/bridge.h"
#include "world/endless.h"
#include "world/terrain.h"

namespace tarvenza {

class Content;

enum class RaceState { ready, run, over };

struct RaceSetup {
    Json map = Json::object();  // the record to play; empty: the first track
    RaceMode mode = RaceMode::career;
    std::string car_id{Defs::FALLBACK_CAR};
    UpgradeLevels levels;
    int paint = 0;
    std::string today;     // "YYYY-MM-DD" (UTC): the daily ghost's key and record
    Game* game = nullptr;  // records the result; none: the run is scored by nobody
    GhostStore ghosts;     // where ghosts are read and saved; off by default
    PictureSizeFn picture_size;
    // Second chances after an end that was not a finish: the game offers one; soak drivers
    // that must keep one run going for hours offer more.
    int continues = 1;
    // The share of the tank at the start line, 0..1: a test that needs a run to end on an
    // empty tank starts it nearly dry.
    double fuel = 1.0;
};

// A text for the HUD: a translation key, an optional text after it, its colour.
struct RacePopup {
    std::string key;
    std::string suffix;
    Color color = Color::white();
    bool big = false;
};

struct RaceSound {
    std::string name;
    double level_db = 0.0;
    double pitch = 1.0;
};

// Everything one end of a run recorded.
struct RunEndInfo {
    RunStats stats;
    RunResult result;
    bool finished = false;
    double dist = 0.0;  // metres, unrounded: what the ghost stores
    bool ghost_saved = false;
    double fuel_left = 0.0;  // share of the tank, 0..1
    // The coins this end put in the player's purse: the run's coins, less what an earlier
    // end of the same run (before a continue) already paid.
    int coins_credited = 0;
};

// Counts of the run's events, for the driver's report and the tests.
struct RaceCounts {
    int tricks = 0;
    int landings = 0;
    int checkpoints = 0;
    int fuel_cans = 0;
};

class Race {
public:
    static constexpr double STEP = FixedStep::STEP;
    static constexpr double START_X = 200.0;  // the start line, px (4 m)
    static constexpr double START_ABOVE = 70.0;
    static constexpr double STREAM_MARGIN = 2600.0;  // px of track kept ahead and behind
    static constexpr double STREAM_LEN_M = 300.0;
    static constexpr int CHECKPOINT_COINS = 50;
    static constexpr double CHECKPOINT_FUEL = 0.15;  // share of the tank, finite maps only
    static constexpr double LOW_FUEL = 0.2;
    static constexpr double STOP_SPEED = 25.0;  // px/s: below this a dry car counts as stopped
    static constexpr double STOPPED_LIMIT = 0.8;
    static constexpr double FUEL_GRACE = 2.5;
    static constexpr double FALL_DEPTH = 1500.0;
    static constexpr double CRASH_DELAY = 1.2;
    static constexpr double CONTINUE_BACK = 100.0;
    static constexpr double RESPAWN_ABOVE = 80.0;
    static constexpr double FINISH_SHORT_M = 4.0;  // the start line lies 4 m in
    // The physics origin follows the car in steps of this many px (256 m), so Box2D's floats
    // stay as fine at 1000 km as at the start line.
    static constexpr double ORIGIN_GRID = 12800.0;

    Race(const Content& content, RaceSetup setup);
    ~Race();
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // One physics step with these pedals held.
    void step(Pedals pedals);
    // A second chance after an end that was not a finish; false when refused (a finish, or
    // none of the setup's continues left).
    bool continue_run();
    // Whether continue_run would give the run a second chance now.
    bool can_continue() const;
    // The rewarded "double coins": pays the run's coins once more into the player's purse,
    // each coin at most once, so a second end after a continue doubles only the coins since.
    // Returns what it paid; 0 while the run is on or when there is nothing left to double.
    int double_coins();
    int doublable_coins() const;

    // ---- The run ----------------------------------------------------------------------
    RaceState state() const { return state_; }
    bool started() const { return started_; }
    // The run has ended (the end sequence ran) and no continue has brought it back.
    bool ended() const { return end_reason_.has_value(); }
    std::optional<RunEnd> end_reason() const { return end_reason_; }
    bool continued() const { return continued_; }
    const std::optional<RunEndInfo>& last_end() const { return last_end_; }
    // The date whose daily record and ghost this run plays for, "YYYY-MM-DD".
    const std::string& day() const { return day_; }

    const Json& map() const { return map_; }
    const std::string& map_id() const { return map_id_; }
    RaceMode mode() const { return mode_; }
    bool endless() const { return endless_; }
    double finish_x() const { return finish_x_; }  // px; infinity on endless maps
    double finish_m() const { return finish_m_; }
    const std::vector<double>& star_distances() const { return star_distances_; }
    double best_dist() const { return best_dist_; }
    double run_time() const { return run_time_; }
    int run_coins() const { return run_coins_; }
    std::uint64_t steps() const { return steps_; }
    double top_speed() const { return top_speed_; }
    double air_total() const { return air_total_; }
    bool trick_done() const { return trick_done_; }
    const RaceCounts& counts() const { return counts_; }
    const std::vector<double>& checkpoints() const { return checkpoints_; }
    int last_checkpoint() const { return last_checkpoint_; }
    double fuel_out_time() const { return fuel_out_t_; }
    // The figures of the run so far, as an end for this reason would report them.
    RunStats stats_now(RunEnd reason) const;

    // ---- What the HUD and the camera read --------------------------------------------
    double dist() const;      // metres from the start line, never below 0
    double hud_dist() const;  // on finite maps never beyond finish - 4
    double progress() const;  // share of the finish distance, finite maps
    double fuel_fraction() const;
    double nitro_fraction() const { return car_->nitro / 100.0; }
    // The ghost's pose now, while it is shown (after the start, until its recording ends).
    std::optional<GhostPose> ghost_pose() const;
    // Metres from the start line (endless) or share of the finish (finite); -1 when hidden.
    double ghost_progress() const;
    const GhostRecord& stored_ghost() const { return stored_ghost_; }
    const GhostFrames& frames() const { return frames_; }
    const InputTape& inputs() const { return inputs_; }
    // The run's pedals and levels, for the service to drive the run again; nothing once a
    // continue has put the car back, since a tape replays a run from its start line only.
    std::optional<RunTape> run_tape() const;
    std::string ghost_key() const;

    // ---- The world ---------------------------------------------------------------------
    PhysicsWorld& world() { return *world_; }
    const PhysicsWorld& world() const { return *world_; }
    const Terrain& terrain() const { return *terrain_; }
    Vehicle& car() { return *car_; }
    const Vehicle& car() const { return *car_; }
    // The driver's head on its spring, which carries the car's head sensor; null for a car
    // without a drawn driver (its sensor stays on the helmet point).
    const DriverHead* driver_head() const { return driver_ ? &*driver_ : nullptr; }
    const RaceItems& items() const { return items_; }
    const std::vector<Bridge>& bridges() const { return bridges_; }
    // Features the stream has placed ahead but not finished, on endless maps.
    const Endless* stream() const { return stream_.get(); }

    // ---- Events ------------------------------------------------------------------------
    Signal<> run_started;
    Signal<int> coins_changed;  // run_coins
    Signal<RacePopup> popup;
    Signal<RaceSound> sound;
    Signal<int> vibrate;  // ms
    Signal<RunEndInfo> run_ended;

private:
    // The terrain as the car's ground.
    class TerrainGround : public GroundProbe {
    public:
        explicit TerrainGround(const Terrain& terrain) : terrain_(&terrain) {}
        double height_at(double x) const override { return terrain_->height_at(x); }
        double slope_at(double x) const override { return terrain_->slope_at(x); }

    private:
        const Terrain* terrain_;
    };

    void choose_map(const Content& content, Json map);
    std::string day_of_map() const;
    void build_finite();
    void build_endless();
    void stream_step();
    void add_coin(double x_m, double h_m, int val);
    void add_fuel(double x_m);
    void load_best(const Game* game);
    void load_ghost();
    void connect_car();
    void move_head();

    void take_pedals(Pedals pedals);
    void count_run_time();
    void pickups();
    void progress_step();
    void pass_checkpoints(double cx);
    void watch_fuel();
    void keep_stream(double cx);
    void keep_origin_near(Vec2 at);
    void on_trick(TrickKind kind, int coins);
    void on_crash();
    void end_run(RunEnd reason);
    RunStats build_stats(RunEnd reason, double dist) const;
    bool save_ghost(bool finished, double dist);
    void print_result(const RunEndInfo& info) const;
    void add_run_coins(int coins);
    void bank_coins(RunEndInfo& info);
    void count_totals(const RunStats& stats);

    RaceSetup setup_;
    Json map_ = Json::object();
    std::string map_id_;
    std::string day_;
    RaceMode mode_ = RaceMode::career;
    bool endless_ = false;
    double finish_m_ = 1000.0;
    double finish_x_ = std::numeric_limits<double>::infinity();
    std::vector<double> star_distances_{500.0, 1500.0, 3000.0};
    std::string trick_goal_ = "flip";
    Json art_ = Json::object();

    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<Terrain> terrain_;
    std::unique_ptr<TerrainGround> ground_;
    std::unique_ptr<Endless> stream_;
    std::vector<Bridge> bridges_;
    std::unique_ptr<Vehicle> car_;
    std::optional<DriverHead> driver_;
    RaceItems items_;
    std::vector<Connection> car_links_;

    RaceState state_ = RaceState::ready;
    bool started_ = false;
    double run_time_ = 0.0;
    int run_coins_ = 0;
    std::vector<double> checkpoints_;
    int last_checkpoint_ = -1;
    bool low_fuel_beeped_ = false;
    double fuel_out_t_ = 0.0;
    double stopped_t_ = 0.0;
    std::uint64_t tick_ = 0;
    std::uint64_t steps_ = 0;
    bool trick_done_ = false;
    double top_speed_ = 0.0;
    double air_total_ = 0.0;
    double best_dist_ = 0.0;
    std::optional<int> crash_end_in_;  // steps until a crash ends the run
    std::optional<RunEnd> end_reason_;
    bool continued_ = false;
    int continues_used_ = 0;
    std::optional<RunEndInfo> last_end_;
    // What earlier ends of this run have paid and counted, so a continued run's next end
    // adds only what came after.
    int coins_banked_ = 0;
    int coins_doubled_ = 0;
    std::optional<RunStats> totals_counted_;
    RaceCounts counts_;

    GhostRecord stored_ghost_;
    std::optional<GhostRecord> saved_ghost_;  // what this race has saved, without its tape
    GhostFrames frames_;
    InputTape inputs_;
};

}  // namespace tarvenza
