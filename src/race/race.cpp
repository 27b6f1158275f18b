/*
 * Plays one run from a map record to its scored end. The constructor builds the ground, items and
 * car; step then applies the rules before it moves the car and the world, while the car's signals
 * call back into on_trick and on_crash. state_ gates the rules and end_reason_ marks the end: a
 * crash sets the first at once and the second after a delay. end_run does its work once, until
 * continue_run clears the reason. Coins, clock and frames carry on across a continue, so separate
 * fields remember what an earlier end has paid.
 */
#include "race/race.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "content/content.h"
#include "core/race_mode.h"
#include "world/map_gen.h"
#include "world/map_ranges.h"

namespace tarvenza {

namespace {

constexpr double PPM = Defs::PPM;
constexpr double GRAVITY = 760.0;  // px/s² at a map gravity of 1
constexpr int STREAM_STEPS_AT_START = 3;
// At 120 steps a second the 1.2 s delay is 144 steps. Rounding keeps a quotient a hair below 144
// from being cut to 143.
const int CRASH_DELAY_STEPS = static_cast<int>(std::lround(Race::CRASH_DELAY / Race::STEP));

// A finite number at index i of a list record, if there is one.
std::optional<double> number_at(const Json& list, std::size_t i) {
    if (!list.is_array() || i >= list.size() || !list[i].is_number()) return std::nullopt;
    const double v = list[i].get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> finite_number(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// The goal "flip" accepts either direction; any other goal must equal the award's name exactly.
bool trick_matches(std::string_view goal, TrickKind kind) {
    if (goal == "flip") return kind == TrickKind::Frontflip || kind == TrickKind::Backflip;
    return goal == award_of(kind).name;
}

}  // namespace

// The order counts. choose_map comes first because it fixes the map, the mode and the day that the
// ghost key and the best distance are looked up by, and the terrain must stand before the car,
// whose start height is read from it. mode_ is taken from setup_, not from the parameter, which
// has been moved from by then.
Race::Race(const Content& content, RaceSetup setup) : setup_(std::move(setup)), mode_(setup_.mode) {
    choose_map(content, setup_.map);
    const MapPhysics ph = Defs::map_physics(map_);
    world_ = std::make_unique<PhysicsWorld>(Vec2{0.0, GRAVITY * ph.gravity});

    endless_ = jget<bool>(map_, "endless", false);
    const Json own_art = jget<Json>(map_, "art", Json());
    // Art in the map itself wins over the theme, but only if it is an object.
    art_ = own_art.is_object() ? own_art : Defs::theme(content, jget(map_, "theme", "douro"));
    terrain_ = std::make_unique<Terrain>(*world_, setup_.picture_size);
    trick_goal_ = jget(jobject(map_, "objectives"), "trick", "flip");
    if (endless_)
        build_endless();
    else
        build_finite();

    load_ghost();

    ground_ = std::make_unique<TerrainGround>(*terrain_);
    car_ = std::make_unique<Vehicle>(*world_);
    car_->set_ground(ground_.get());
    car_->setup(content, setup_.car_id, setup_.levels,
                {START_X, terrain_->height_at(START_X) - START_ABOVE});
    car_->apply_map_physics(ph);
    car_->fuel = car_->params().tank * std::clamp(setup_.fuel, 0.0, 1.0);
    const HeadPlacement head = content.characters().head_geom();
    driver_ = DriverHead::of_car(car_->def(), car_->params(), {head.offset, head.radius});
    connect_car();
    load_best(setup_.game);
}

Race::~Race() {
    // The car and the bridges hold bodies of the world: they leave before it does.
    car_links_.clear();
    car_.reset();
    bridges_.clear();
    stream_.reset();
    terrain_.reset();
}

// ---- Setup ------------------------------------------------------------------------------

void Race::choose_map(const Content& content, Json map) {
    // A missing or empty map falls back to the first track, or to "douro" without any. The run
    // then becomes a career run, so its result is not filed as the daily one.
    if (!map.is_object() || map.empty()) {
        const std::vector<std::string> tracks = content.tracks();
        map = content.map_data(tracks.empty() ? "douro" : tracks.front());
        if (!map.is_object()) map = Json::object();
        mode_ = RaceMode::career;
    }
    map_ = std::move(map);
    map_id_ = jget(map_, "id", "douro");
    day_ = day_of_map();
}

// The day's map carries its date in its id ("daily_" and eight digits). A run that crosses
// midnight still plays for the day it started on, whatever the clock says when it ends.
std::string Race::day_of_map() const {
    constexpr std::string_view prefix = "daily_";
    const std::string_view id = map_id_;
    if (mode_ != RaceMode::daily || !id.starts_with(prefix)) return setup_.today;
    const std::string_view digits = id.substr(prefix.size());
    const bool eight_digits =
        digits.size() == 8 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!eight_digits) return setup_.today;
    return std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) + "-" +
           std::string(digits.substr(6, 2));
}

void Race::build_finite() {
    terrain_->build(map_, art_);
    const double finish = jrange(map_, "finish", MapRanges::DISTANCE_M, 1000.0);
    // A finish is scored 4 m short, so one at 4 m or less would leave nothing to drive and gives
    // way to 1000 m.
    finish_m_ = finish > FINISH_SHORT_M ? finish : 1000.0;
    finish_x_ = finish_m_ * PPM;
    for (const Json& c : jarray(map_, "coins")) {
        const auto x = number_at(c, 0), h = number_at(c, 1);
        // A coin needs a finite place and height or it is dropped; a missing value is left to
        // coin_value.
        if (!x || !h) continue;
        add_coin(*x, *h, RaceItems::coin_value(number_at(c, 2)));
    }
    for (const Json& f : jarray(map_, "fuel"))
        if (const auto x = finite_number(f)) add_fuel(MapRanges::DISTANCE_M.hold(*x, 0.0));
    for (const Json& cp : jarray(map_, "checkpoints"))
        if (const auto x = finite_number(cp))
            checkpoints_.push_back(MapRanges::DISTANCE_M.hold(*x, 0.0) * PPM);
}

void Race::build_endless() {
    const Json stars = jarray(map_, "stars");
    // The stars are replaced all together or not at all: with two entries, or one that is no
    // number, the defaults of 500, 1500 and 3000 stay.
    if (stars.size() == 3 &&
        std::all_of(stars.begin(), stars.end(), [](const Json& s) { return finite_number(s); }))
        star_distances_ = {stars[0].get<double>(), stars[1].get<double>(), stars[2].get<double>()};
    terrain_->build_endless(map_, art_);
    stream_ = std::make_unique<Endless>(map_);
    // Asks for 3 x 300 = 900 m of track before the car is placed, well beyond the margin of 2600
    // px (52 m) that keep_stream holds.
    for (int i = 0; i < STREAM_STEPS_AT_START; ++i) stream_step();
}

void Race::stream_step() {
    const EndlessSegment seg = stream_->next_segment(STREAM_LEN_M);
    // The ground is extended first, because the coins and cans below take their place from its
    // surface and the bridges are built against it.
    terrain_->extend(seg.points);
    for (const Coin& c : seg.coins) add_coin(c.x, c.height, c.value);
    for (double x : seg.fuel) add_fuel(x);
    for (double x : seg.checkpoints) {
        checkpoints_.push_back(x * PPM);
        terrain_->add_checkpoint(x * PPM);
    }
    for (const BridgeSpan& b : seg.bridges)
        bridges_.push_back(
            Bridge::build(*world_, *terrain_, b.x0 * PPM, b.x1 * PPM, terrain_->art()));
}

void Race::add_coin(double x_m, double h_m, int val) {
    items_.add_coin(terrain_->surface_point(x_m, h_m), val);
}

void Race::add_fuel(double x_m) { items_.add_fuel(terrain_->surface_point(x_m, 1.0)); }

// Daily bests are found by day, others by map id. "best_dist" is preferred, then "dist", and
// without either the best is 0.
void Race::load_best(const Game* game) {
    if (!game) return;
    const Json best =
        mode_ == RaceMode::daily ? jobject(game->daily_best(), day_) : game->best_of(map_id_);
    best_dist_ = jget<double>(best, "best_dist", jget<double>(best, "dist", 0.0));
}

// Uses mode_ and day_ rather than the setup's values, since choose_map may have changed both.
std::string Race::ghost_key() const { return tarvenza::ghost_key(mode_name(mode_), map_id_, day_); }

void Race::load_ghost() { stored_ghost_ = setup_.ghosts.load(ghost_key()); }

// The handlers capture this, so the links are kept in car_links_ and dropped first in the
// destructor.
void Race::connect_car() {
    car_links_.push_back(
        car_->trick.connect([this](TrickKind kind, int coins) { on_trick(kind, coins); }));
    car_links_.push_back(car_->crashed.connect([this] { on_crash(); }));
    car_links_.push_back(car_->landing.connect([this](bool good) {
        ++counts_.landings;
        popup.emit(good ? RacePopup{"POP_GOOD_LANDING", "", {0.5f, 1.0f, 0.5f}}
                        : RacePopup{"POP_BAD_LANDING", "", {1.0f, 0.55f, 0.35f}});
    }));
    car_links_.push_back(car_->landed.connect([this](double force) {
        // Lighter touches stay silent. A force of 0.5 gives about -6 - 4 = -10 dB, 1 gives -4 dB,
        // and anything up to 0.2 is held at about -18 dB.
        if (force > 0.15)
            sound.emit({"land", 20.0 * std::log10(std::clamp(force, 0.2, 1.0)) - 4.0});
    }));
}

// ---- The step ---------------------------------------------------------------------------

void Race::step(Pedals pedals) {
    ++steps_;
    // A crash takes the pedals away at once, but the run has not ended yet, so the tape goes on
    // with empty pedals through the delay. A replay thus needs no special case to reach the end at
    // the same step.
    if (state_ == RaceState::over) pedals = {};
    if (!ended()) inputs_.push(pedals);
    // Comes before the rules, so the step that first presses gas or brake already counts as run
    // time.
    take_pedals(pedals);
    if (state_ == RaceState::run) {
        count_run_time();
        pickups();
        progress_step();
        top_speed_ = std::max(top_speed_, car_->speed_kmh());
        if (car_->airborne) air_total_ += STEP;
    }
    const Vec2 at = car_->position();
    if (endless_) keep_stream(at.x);
    std::erase_if(bridges_, [&](Bridge& b) { return !b.update(at); });
    keep_origin_near(at);

    move_head();
    car_->step(STEP);
    world_->step(STEP);
    car_->after_world_step();

    // A crash signalled earlier in this same step already uses up one of the 144. The rules are
    // off by now, so this countdown is what brings the end.
    if (crash_end_in_ && --*crash_end_in_ <= 0) {
        crash_end_in_.reset();
        end_run(RunEnd::crash);
    }
}

// The head runs in every run, drawn or not, so that a headless run, its ghost and the drawn race
// crash on the same bump.
void Race::move_head() {
    if (!driver_) return;
    driver_->step(car_->velocity(), car_->angle(), STEP);
    car_->set_head(driver_->head_pos(), driver_->head_radius());
}

void Race::take_pedals(Pedals pedals) {
    // Gas and brake together cancel to 0 yet still start the run below; nitro alone does not start
    // it.
    car_->throttle = (pedals.gas ? 1.0 : 0.0) - (pedals.brake ? 1.0 : 0.0);
    car_->nitro_input = pedals.nitro;
    if (state_ == RaceState::ready && (pedals.gas || pedals.brake)) {
        started_ = true;
        state_ = RaceState::run;
        run_started.emit();
    }
}

void Race::count_run_time() {
    run_time_ += STEP;
    // tick_ advances only while the run is on, so frames fall on ticks 3, 6, 9 and the first one
    // shows the car at 0.025 s. Waiting at the line or lying crashed adds none.
    if (++tick_ % GHOST_EVERY == 0) frames_.push_back(car_->snapshot());
}

void Race::pickups() {
    // The body and both wheels can each touch an item, so a can on the ground is reached by a
    // wheel even when the body passes above it.
    const std::array<Vec2, 3> probes = {car_->position(),
                                        world_->position(car_->wheel(Vehicle::REAR)),
                                        world_->position(car_->wheel(Vehicle::FRONT))};
    const Pickup got = items_.collect(probes[0].x, probes);
    if (got.coins > 0) add_run_coins(got.coins);
    // A can fills the tank and clears both fuel timers, so a dry car that rolls into one drives
    // on, and a later dry spell is announced afresh.
    for (int i = 0; i < got.cans; ++i) {
        ++counts_.fuel_cans;
        car_->fuel = car_->params().tank;
        car_->out_of_fuel = false;
        low_fuel_beeped_ = false;
        fuel_out_t_ = 0.0;
        stopped_t_ = 0.0;
        popup.emit({"POP_FUEL", "", {0.45f, 1.0f, 0.4f}});
        sound.emit({"fuel", -4.0});
    }
}

void Race::progress_step() {
    const Vec2 at = car_->position();
    // Checkpoints come before the finish, so one lying on the finish line is still paid. The
    // finish comes before the fuel, so a dry car that rolls over the line has finished. On endless
    // maps finish_x_ is infinity and the line is never reached.
    pass_checkpoints(at.x);
    if (at.x >= finish_x_) {
        end_run(RunEnd::finish);
        return;
    }
    watch_fuel();
    if (state_ != RaceState::run) return;
    // y grows downwards: the car has fallen off once it is 1500 px, or 30 m, below the ground at
    // its x.
    if (at.y > terrain_->height_at(at.x) + FALL_DEPTH) end_run(RunEnd::crash);
}

// Relies on checkpoints_ being in ascending order, since the loop stops at the first one not
// reached. A car that passes two in one step is paid for both, and rolling back or being put back
// by a continue pays nothing again, because last_checkpoint_ only grows.
void Race::pass_checkpoints(double cx) {
    for (int i = last_checkpoint_ + 1; i < static_cast<int>(checkpoints_.size()); ++i) {
        if (cx < checkpoints_[static_cast<std::size_t>(i)]) break;
        last_checkpoint_ = i;
        ++counts_.checkpoints;
        add_run_coins(CHECKPOINT_COINS);
        if (!endless_) {
            const double tank = car_->params().tank;
            // With a tank of 100 and 90 left, the 15 added stop at 100.
            car_->fuel = std::min(tank, car_->fuel + CHECKPOINT_FUEL * tank);
        }
        popup.emit({"POP_CHECKPOINT", " +" + std::to_string(CHECKPOINT_COINS), Color::white()});
        sound.emit({"checkpoint", -4.0});
    }
}

void Race::watch_fuel() {
    // The warning sounds once and is armed again only by a fuel can, not by the fuel of a
    // checkpoint.
    if (fuel_fraction() < LOW_FUEL && !low_fuel_beeped_) {
        low_fuel_beeped_ = true;
        sound.emit({"beep", -6.0});
        popup.emit({"POP_LOW_FUEL", "", {1.0f, 0.55f, 0.2f}});
    }
    if (!car_->out_of_fuel) return;
    // The exact comparison works because the timer is only ever set to 0.0 or raised by STEP, so
    // it is true on the first dry step alone.
    if (fuel_out_t_ == 0.0) {
        popup.emit({"RES_FUEL", "", {1.0f, 0.45f, 0.2f}});
        sound.emit({"beep", -4.0});
    }
    fuel_out_t_ += STEP;
    // Any step at 25 px/s or more starts the standing time over. The run ends after more than 0.8
    // s of unbroken standing, or more than 2.5 s dry even if the car still rolls.
    stopped_t_ = std::abs(car_->velocity().x) < STOP_SPEED ? stopped_t_ + STEP : 0.0;
    if (stopped_t_ > STOPPED_LIMIT || fuel_out_t_ > FUEL_GRACE) end_run(RunEnd::fuel);
}

void Race::keep_stream(double cx) {
    // One segment a step is enough, since 300 m is far more than a car covers in a step.
    if (cx > terrain_->length_px() - STREAM_MARGIN) stream_step();
    // Ground and items behind the margin go, but checkpoints_ keeps its entries because
    // last_checkpoint_ is an index into it.
    terrain_->recycle(cx - STREAM_MARGIN);
    items_.prune(cx - STREAM_MARGIN);
}

// The shift is a function of where the car is, so a run with the same pedals shifts at the
// same steps and stays the same run. ORIGIN_GRID is a power of two in metres, so the shift
// itself is exact in Box2D's floats.
void Race::keep_origin_near(Vec2 at) {
    const Vec2 off = at - world_->origin();
    if (std::abs(off.x) < ORIGIN_GRID && std::abs(off.y) < ORIGIN_GRID) return;
    // With the origin at 0, a car at 13000 moves it to 12800. It moves back only once the car is a
    // whole grid step behind the origin, here at 0, so a car rocking on a grid line does not shift
    // it to and fro.
    world_->shift_origin({ORIGIN_GRID * std::floor(at.x / ORIGIN_GRID),
                          ORIGIN_GRID * std::floor(at.y / ORIGIN_GRID)});
}

void Race::add_run_coins(int coins) {
    run_coins_ += coins;
    coins_changed.emit(run_coins_);
}

void Race::on_trick(TrickKind kind, int coins) {
    // Tricks that land before the start or after a crash earn nothing.
    if (state_ != RaceState::run) return;
    ++counts_.tricks;
    add_run_coins(coins);
    const TrickAward award = award_of(kind);
    popup.emit({std::string(award.popup_key), " +" + std::to_string(coins), Color::white(), true});
    // The pitch rises with the flips of the run: 3 flips play at 1.3.
    sound.emit({"trick", -3.0, 1.0 + 0.1 * car_->stats.flips});
    vibrate.emit(30);
    if (trick_matches(trick_goal_, kind)) trick_done_ = true;
}

// Switches the rules off at once but leaves end_reason_ empty, so ended() and can_continue() stay
// false until the delay is over.
void Race::on_crash() {
    if (state_ == RaceState::over) return;
    sound.emit({"crash", -2.0});
    vibrate.emit(120);
    popup.emit({"POP_CRASH", "", {0.85f, 0.12f, 0.1f}, true});
    state_ = RaceState::over;
    crash_end_in_ = CRASH_DELAY_STEPS;
}

// ---- The end of a run -------------------------------------------------------------------

void Race::end_run(RunEnd reason) {
    // Ends can be asked for from several places; the first one wins until continue_run clears it.
    if (end_reason_) return;
    // A crash with a dry tank is reported as running out of fuel.
    if (reason == RunEnd::crash && car_->out_of_fuel) reason = RunEnd::fuel;
    state_ = RaceState::over;
    end_reason_ = reason;
    crash_end_in_.reset();

    RunEndInfo info;
    info.finished = reason == RunEnd::finish;
    double dist = this->dist();
    if (!endless_) dist = std::min(dist, finish_m_);
    if (info.finished) {
        // dist counts from the start line, 4 m in, so a 1000 m track gives 996 m to every
        // finisher, however far the last step carried the car past the line.
        dist = finish_m_ - FINISH_SHORT_M;
        sound.emit({"finish", -2.0});
    }
    Game* game = setup_.game;
    if (game && mode_ == RaceMode::daily) {
        game->submit_daily(day_, dist, run_time_, info.finished);
    } else if (game) {
        // The record gets the coins of the whole run, even at a second end; bank_coins works out
        // the difference.
        info.result = game->submit_run(map_id_, info.finished, dist, run_time_, run_coins_,
                                       trick_done_, jobject(map_, "objectives"));
    }
    info.dist = dist;
    info.ghost_saved = save_ghost(info.finished, dist);
    bank_coins(info);
    info.stats = build_stats(reason, dist);
    count_totals(info.stats);
    info.fuel_left = fuel_fraction();
    if (game) print_result(info);
    // Stored before the signal, so a listener that asks last_end() sees this end.
    last_end_ = info;
    run_ended.emit(info);
}

// An end at 120 coins credits 120; if the run is continued and ends at 200, the second end credits
// 80. The figure is filled in even without a game to pay into.
void Race::bank_coins(RunEndInfo& info) {
    info.coins_credited = run_coins_ - coins_banked_;
    coins_banked_ = run_coins_;
    if (setup_.game && info.coins_credited > 0) setup_.game->add_coins(info.coins_credited);
}

void Race::count_totals(const RunStats& stats) {
    Game* game = setup_.game;
    if (!game || game->test_mode()) return;
    // totals_counted_ is empty at the first end and holds the previous end's figures after a
    // continue.
    game->add_totals(stats, totals_counted_);
    totals_counted_ = stats;
}

// Counts from what was doubled, not from what was banked: if the first end's 120 coins were left
// undoubled, a second end at 200 offers all 200.
int Race::doublable_coins() const { return ended() ? run_coins_ - coins_doubled_ : 0; }

int Race::double_coins() {
    const int paid = doublable_coins();
    if (paid <= 0) return 0;
    coins_doubled_ = run_coins_;
    if (setup_.game) setup_.game->add_coins(paid);
    return paid;
}

// Changes nothing, so it may be asked at any time during the run.
RunStats Race::stats_now(RunEnd reason) const {
    return build_stats(reason, endless_ ? dist() : std::min(dist(), finish_m_));
}

// These are rounded copies for reports; the ghost is given the unrounded distance.
RunStats Race::build_stats(RunEnd reason, double dist) const {
    RunStats s;
    s.dist = round_to(dist, 1);
    s.time = round_to(run_time_, 2);
    s.coins = run_coins_;
    s.flips = car_->stats.flips;
    s.air = round_to(air_total_, 2);
    s.max_air = round_to(car_->stats.max_air, 2);
    s.top_speed = round_to(top_speed_, 1);
    s.reason = reason;
    return s;
}

bool Race::save_ghost(bool finished, double dist) {
    const std::string key = ghost_key();
    if (!setup_.ghosts.enabled() || key.empty()) return false;
    if (setup_.game && setup_.game->test_mode()) return false;
    // stored_ghost_ stays the ghost loaded at the start even after a save, so the one on screen
    // does not change during the race.
    if (frames_.size() <= GHOST_MIN_FRAMES ||
        !stored_ghost_.beaten_by(finished, frames_.size(), dist))
        return false;
    // A second end after a continue must not undo the first one's better ghost.
    if (saved_ghost_ && !saved_ghost_->beaten_by(finished, frames_.size(), dist)) return false;

    GhostRecord rec;
    rec.frames = frames_;
    rec.car = car_->car_id();
    rec.levels = setup_.levels.to_json();
    rec.paint = setup_.paint;
    rec.finished = finished;
    rec.dist = dist;
    // A continued run has no tape to give, so its ghost is saved with frames but empty inputs.
    if (auto tape = run_tape()) rec.inputs = std::move(tape->pedals);
    if (!setup_.ghosts.save(key, rec)) return false;
    // The tape is in the file by now; the copy kept in memory is only a measure for later ends. It
    // is kept after a successful write alone, so a failed save leaves the earlier measure in
    // place.
    rec.inputs.clear();
    saved_ghost_ = std::move(rec);
    return true;
}

std::optional<RunTape> Race::run_tape() const {
    if (continued_) return std::nullopt;
    return RunTape{.pedals = inputs_, .levels = setup_.levels};
}

void Race::print_result(const RunEndInfo& info) const {
    const RunStats& s = info.stats;
    char line[512];
    // The length bound cuts an overlong map or car id short instead of writing past the buffer.
    std::snprintf(
        line, sizeof line,
        "RESULT map=%s car=%s engine=%d reason=%s dist=%.1f time=%.2f coins=%d flips=%d top=%.1f "
        "air=%.2f stars=%zu fuel=%d%%",
        map_id_.c_str(), car_->car_id().c_str(), setup_.levels.engine, run_end_name(s.reason),
        s.dist, s.time, s.coins, s.flips, s.top_speed, s.air, info.result.new_stars.size(),
        static_cast<int>(std::lround(info.fuel_left * 100.0)));
    std::cout << line << std::endl;
}

bool Race::can_continue() const {
    return end_reason_ && *end_reason_ != RunEnd::finish && continues_used_ < setup_.continues;
}

bool Race::continue_run() {
    if (!can_continue()) return false;
    ++continues_used_;
    continued_ = true;
    // A car at 10000 px comes back at 9900, and one at 250 on the start line at 200. The upper
    // bound keeps it short of the finish; on endless maps it is infinity and does nothing.
    const double x = std::clamp(car_->position().x - CONTINUE_BACK, START_X, finish_x_ - 10.0);
    car_->respawn({x, terrain_->height_at(x) - RESPAWN_ABOVE}, terrain_->slope_at(x));
    // Lifts the fuel to half a tank but takes nothing from a car that has more.
    car_->fuel = std::max(car_->fuel, car_->params().tank * 0.5);
    car_->out_of_fuel = false;
    // Lets end_run work again. Time, coins, frames and checkpoints are left alone and count on
    // from where they were.
    end_reason_.reset();
    state_ = RaceState::run;
    fuel_out_t_ = 0.0;
    stopped_t_ = 0.0;
    return true;
}

// ---- Read-outs --------------------------------------------------------------------------

double Race::dist() const { return std::max(0.0, (car_->position().x - START_X) / PPM); }

double Race::hud_dist() const {
    return endless_ ? dist() : std::min(dist(), finish_m_ - FINISH_SHORT_M);
}

double Race::progress() const {
    // Measured from x = 0 rather than the start line, so a 1000 m track begins at 200 / 50000 =
    // 0.004.
    return endless_ ? 0.0 : std::clamp(car_->position().x / finish_x_, 0.0, 1.0);
}

double Race::fuel_fraction() const {
    const double tank = car_->params().tank;
    return tank > 0.0 ? car_->fuel / tank : 0.0;
}

std::optional<GhostPose> Race::ghost_pose() const {
    if (!started_ || !stored_ghost_.playable()) return std::nullopt;
    // The ghost follows run_time_, so it halts while the run is over and goes on from there after
    // a continue.
    return GhostPlayback(stored_ghost_).pose_at(run_time_);
}

double Race::ghost_progress() const {
    const auto pose = ghost_pose();
    if (!pose) return -1.0;
    // A ghost at 10200 px reads 200 m here, but 0.204 on a finite track of 1000 m.
    if (endless_) return (pose->body.x - START_X) / PPM;
    return std::clamp(pose->body.x / finish_x_, 0.0, 1.0);
}

}  // namespace tarvenza
