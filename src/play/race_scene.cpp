/*
 * Runs one race on screen in two rhythms: fixed_update steps the race and records its newest pose,
 * while update and draw spend the frame's time on the HUD, sound, effects and a blend of the last
 * two poses. The race reports back through the signals wired in connect_race. A run's end starts a
 * timer in pause_group_ that brings up the results. While paused_ is set, neither the physics nor
 * the latter half of update runs. Each way out restores the shared clock and lifts the pause
 * before it replaces the screen.
 */
#include "play/race_scene.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/content.h"
#include "core/game.h"
#include "look/character.h"
#include "look/draw_layer.h"
#include "platform/base/game_clock.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "play/shapes.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {

namespace {

// Starts from the defaults and overwrites as many as the map gives: two distances leave the third
// default standing, and a fourth is ignored.
std::array<double, 3> hud_stars(const std::vector<double>& stars) {
    std::array<double, 3> out = Hud::DEFAULT_STARS;
    for (std::size_t i = 0; i < out.size() && i < stars.size(); ++i) out[i] = stars[i];
    return out;
}

// The race's diagnostic lines go out as they happen, for a script that drives the window and
// reads them through a pipe.
void race_line(const std::string& text) {
    std::printf("RACE %s\n", text.c_str());
    // A piped stdout is normally buffered in blocks, so without the flush the script would wait
    // for a line that is still in the buffer.
    std::fflush(stdout);
}

// Rounds to the nearest integer, halves away from zero: 411.5 becomes "412".
std::string whole(double v) { return std::to_string(std::lround(v)); }

}  // namespace

// Members are built in the order the header declares them, not the order of this list. race_ has
// to stay declared before the HUD, drawers, camera, engine, dust and lights, since several of them
// read its terrain or car here. make_setup runs before most members exist, so it may use nothing
// but ctx_ and the options.
RaceScene::RaceScene(SceneContext& context, RaceSceneOptions options)
    : ctx_(context),
      autopilot_on_(options.autopilot),
      pause_at_(options.pause_at),
      submit_score_(std::move(options.submit_score)),
      race_(std::make_unique<Race>(context.content, make_setup(options))),
      ui_(UIContext::from(context)),
      hud_(ui_),
      backdrop_(pictures_of(context.content), race_->terrain().art()),
      terrain_drawer_(pictures_of(context.content), context.font),
      item_drawer_(pictures_of(context.content)),
      camera_(race_->car().position()),
      engine_(context.audio, context.content, race_->car().def()),
      dust_(race_->terrain().art()),
      lights_(race_->terrain().art()) {
    ctx_.input.set_mouse_as_touch(true);
    ctx_.game.music(false);
    build_hud();
    build_cars();
    connect_race();
    // Both poses start equal, so a draw that comes before the second physics step has no blend
    // from the origin to the car.
    capture(poses_[0]);
    poses_[1] = poses_[0];
    drawn_ = poses_[1];
}

// The slow-motion timer is owned by lifetime_ and ends with the scene, so the clock's scale has to
// be put back here; otherwise a scene closed during the finish would leave its successor running
// slowly.
RaceScene::~RaceScene() {
    back_to_normal_time();
    ctx_.input.set_mouse_as_touch(false);
}

// Options win over what Game holds, and an empty string means no override. The car is settled
// first because the levels and paint are looked up by its id. The ghost store is moved out, so
// options.ghosts is spent after this call.
RaceSetup RaceScene::make_setup(RaceSceneOptions& options) const {
    Game& game = ctx_.game;
    RaceSetup setup;
    setup.map = game.current();
    setup.mode = game.mode();
    setup.car_id = options.car.empty() ? game.car() : options.car;
    setup.levels = game.levels(setup.car_id);
    setup.paint = game.paint_of(setup.car_id);
    setup.today = options.date.empty() ? game.today() : options.date;
    setup.game = &game;
    setup.ghosts = std::move(options.ghosts);
    setup.fuel = options.fuel;
    return setup;
}

void RaceScene::build_hud() {
    const Race& race = *race_;
    hud_.build(race.finish_m(), race.endless(), hud_stars(race.star_distances()), race.best_dist());
    // The best distance in metres times Defs::PPM is in the unit of finish_x, so the quotient is a
    // share of the track; a best beyond the finish is held at 1. With no best yet, best_prog keeps
    // the HUD's own value.
    if (!race.endless() && race.best_dist() > 0.0)
        hud_.best_prog = std::clamp(race.best_dist() * Defs::PPM / race.finish_x(), 0.0, 1.0);
    hud_.layout(ctx_.renderer.canvas_size());
}

void RaceScene::build_cars() {
    Game& game = ctx_.game;
    // The id comes from the race and not from game.car(), because the options may have put another
    // car on the track.
    const std::string car_id = race_->car().car_id();
    car_visual_.setup(ctx_.content, ctx_.textures, ctx_.font, car_id, game.levels(car_id),
                      game.paint_of(car_id), game.livery_of(car_id), false, driver_figures());
    for (CarVisual::WheelVisual& wheel : wheels_)
        car_visual_.dress_wheel(wheel, ctx_.content, ctx_.textures);
    const GhostRecord& ghost = race_->stored_ghost();
    // Returning here leaves has_ghost_car_ false, and render_ghost then never asks the race for a
    // pose or touches the ghost car that was not set up.
    if (!ghost.playable()) return;
    // The recorded car wears the player's livery; the driver rides along when it is the car
    // the player drives now, whose head model the race runs.
    ghost_car_.setup(ctx_.content, ctx_.textures, ctx_.font, ghost.car,
                     UpgradeLevels::from_json(ghost.levels), ghost.paint, game.livery_of(ghost.car),
                     ghost.car == car_id ? driver_figures() : std::nullopt);
    has_ghost_car_ = true;
}

// Empty when the race has no head model, and the car is then set up without driver figures. Head
// and body are made from one reading of the avatar, so they match.
std::optional<DriverFigures> RaceScene::driver_figures() const {
    const DriverHead* head = race_->driver_head();
    if (!head) return std::nullopt;
    const Json avatar = ctx_.game.avatar();
    return DriverFigures{.head = Character::make_head(ctx_.content, avatar),
                         .body = Character::make_body(ctx_.content, avatar),
                         .model = *head};
}

// The handlers capture this or the Game, so the connections are kept in links_. It is declared
// after race_ and hud_, whose signals it refers to, and is therefore destroyed before them.
void RaceScene::connect_race() {
    Race& race = *race_;
    Game& game = ctx_.game;
    links_.push_back(race.popup.connect([this](const RacePopup& p) {
        hud_.popup(ctx_.game.tr(p.key) + p.suffix, p.color, p.big);
    }));
    links_.push_back(
        race.sound.connect([&game](const RaceSound& s) { game.sfx(s.name, s.level_db, s.pitch); }));
    links_.push_back(race.vibrate.connect([&game](int ms) { game.vibrate(ms); }));
    links_.push_back(race.run_started.connect([this] {
        hud_.set_hint_visible(false);
        race_line("started " + race_->map_id());
    }));
    links_.push_back(
        race.run_ended.connect([this](const RunEndInfo& info) { on_run_ended(info); }));
    links_.push_back(hud_.pause_pressed.connect([this] { pause(); }));
}

// ---- Physics steps ----------------------------------------------------------------------

void RaceScene::fixed_update() {
    // Touches come before the pause check: if one of them leads to pause(), this very step is
    // already held back.
    take_touches();
    if (paused_) return;
    race_->step(pedals());
    // The swap turns the last pose into the older one without copying, and capture then overwrites
    // the stale one. Capturing before the swap would lose the pose that the blend starts from.
    std::swap(poses_[0], poses_[1]);
    capture(poses_[1]);
    dust_step();
}

// Runs after the step, so each wheel's place, contact and spin belong to the state just reached.
// The last argument tells the dust that the run is over.
void RaceScene::dust_step() {
    const Vehicle& car = race_->car();
    const PhysicsWorld& world = race_->world();
    for (int i = 0; i < 2; ++i) {
        const BodyId wheel = car.wheel(i);
        dust_.step(i,
                   {.center = world.position(wheel),
                    .radius = car.params().radius,
                    .touching = car.wheel_contact(i),
                    .angular_velocity = world.angular_velocity(wheel)},
                   race_->state() == RaceState::over);
    }
}

Pedals RaceScene::pedals() {
    // The driver is asked every step, so its memory of being stuck stays true to the race.
    if (autopilot_on_) return autopilot_.decide(*race_);
    // The sources are joined with "or": letting go of the gas key while a finger still holds the
    // pedal keeps the gas on. With the autopilot on, none of them is read.
    const Input& in = ctx_.input;
    return {.gas = in.held("gas") || hud_.gas_pressed(),
            .brake = in.held("brake") || hud_.brake_pressed(),
            .nitro = in.held("nitro") || hud_.nitro_pressed()};
}

// Must fill every part of the pose, since the one handed in still holds an older step. Clearing
// the planks keeps their storage, so steady bridges cost no new allocation each step.
void RaceScene::capture(WorldPose& into) const {
    const Race& race = *race_;
    const PhysicsWorld& world = race.world();
    const Vehicle& car = race.car();
    into.chassis = {car.position(), car.angle()};
    for (int i = 0; i < 2; ++i) {
        const BodyId wheel = car.wheel(i);
        into.wheels[static_cast<std::size_t>(i)] = {world.position(wheel), world.angle(wheel)};
    }
    into.planks.clear();
    for (const Bridge& bridge : race.bridges())
        for (int i = 0; i < bridge.planks(); ++i)
            into.planks.push_back({bridge.plank_position(i), bridge.plank_angle(i)});
}

// Alpha 0 gives the older pose and 1 the newer. From angle 6.2 to 6.4, alpha 0.25 gives 6.25,
// although a full turn lies between 6.2 and 6.4.
RaceScene::BodyPose RaceScene::blend(const BodyPose& a, const BodyPose& b, double alpha) {
    // Box2D's angles are not wrapped, so a plain blend never turns the long way round.
    return {a.position.lerp(b.position, alpha), a.angle + (b.angle - a.angle) * alpha};
}

// ---- Frames -----------------------------------------------------------------------------

void RaceScene::update(const FrameTime& frame) {
    // A frame may pass without a physics step, so touches are taken here too; those that
    // fixed_update has handed over are counted in touches_taken_ and skipped.
    take_touches();
    // The next frame's events start a new list.
    touches_taken_ = 0;
    hud_.layout(ctx_.renderer.canvas_size());
    read_keys();
    // Counted after read_keys on purpose. If the panel resumes the race while frame_ is 41,
    // resumed_frame_ becomes 41, and read_keys still compares it with 41 and does not pause again
    // on the same key press. Counting earlier would break that match.
    ++frame_;
    // frame_ is already 1 on the first update, so a pause_at_ of 0 does not match.
    if (frame_ == pause_at_) pause();
    if (results_) results_->update(frame);
    // The results panel above is updated regardless. From here on the frame's game time is spent,
    // so a paused frame holds the HUD, dust, backdrop and clock_ where they are.
    if (paused_) return;
    clock_ += frame.game;
    frame_seconds_ = frame.game;
    feed_hud(frame.game);
    engine_step(frame.game);
    dust_.update(frame.game);
    backdrop_.update(frame.game);
    car_visual_.update(frame.game);
    render_ghost(frame.game);
}

// Before the frame begins: the ghost is drawn whole into its own picture.
void RaceScene::render_ghost(double frame_seconds) {
    // The pose is asked for anew each frame. When there is none, ghost_shown_ turns false and
    // draw_world leaves out the picture rendered earlier.
    const std::optional<GhostPose> pose = has_ghost_car_ ? race_->ghost_pose() : std::nullopt;
    ghost_shown_ = pose.has_value();
    if (!pose) return;
    ghost_car_.update(frame_seconds);
    ghost_car_.render(ctx_.renderer, *pose);
}

void RaceScene::engine_step(double frame_seconds) {
    const Vehicle& car = race_->car();
    // An empty tank stops the engine sound even while the run goes on and the car still rolls.
    const bool running = race_->state() != RaceState::over && !car.out_of_fuel;
    engine_.update({.running = running,
                    .rpm = car.rev_fraction(),
                    .throttle = car.throttle,
                    .airborne = car.airborne,
                    .nitro_active = car.nitro_active()},
                   frame_seconds);
}

// Fingers reach the pedals before the frame's first physics step, not a frame later.
void RaceScene::take_touches() {
    // touches_taken_ is a position in the frame's list, so several steps in one frame pass each
    // event on once: with three of five taken, the next call starts at index 3.
    const std::vector<TouchEvent>& events = ctx_.input.touch_events();
    for (; touches_taken_ < events.size(); ++touches_taken_)
        hud_.handle_touch(events[touches_taken_]);
}

// Restart is looked at first and works during a pause as well; when both keys arrive in one frame,
// the pause key is ignored.
void RaceScene::read_keys() {
    const Input& in = ctx_.input;
    if (in.pressed("restart")) {
        restart();
        return;
    }
    if (!in.pressed("pause")) return;
    // The pause panel may have taken the same key press as its way back already.
    if (paused_)
        resume();
    else if (resumed_frame_ != frame_)
        pause();
}

void RaceScene::feed_hud(double frame_seconds) {
    const Race& race = *race_;
    const double ghost = race.ghost_progress();
    hud_.update_values(race.run_coins(), race.hud_dist(), race.car().speed_kmh(),
                       race.fuel_fraction(), race.nitro_fraction(), race.progress(), ghost,
                       frame_seconds);
}

// ---- The end of a run -------------------------------------------------------------------

void RaceScene::on_run_ended(const RunEndInfo& info) {
    // The controls go at once, while the panel waits for its delay. That timer belongs to
    // pause_group_ and to lifetime_, so a pause holds it and the scene's end drops it.
    hud_.set_controls_visible(false);
    if (info.finished) slow_motion();
    if (race_->endless() && race_->mode() == RaceMode::career) post_score(info.stats);
    const TimerOptions in_game{.time = {TimeMode::Game, pause_group_}, .owner = lifetime_.ref()};
    panel_timer_ = ctx_.timers.after(
        ResultsModel::end_delay(info.finished), [this] { show_results(); }, in_game);
}

void RaceScene::post_score(const RunStats& run) {
    // ranks_ has three states: unset while a reply is awaited, an empty object when nothing is
    // posted, and the reply itself. The reset matters after a continued run, which ends a second
    // time and must not show the places of its first end.
    ranks_.reset();
    if (!submit_score_) {
        ranks_ = Json::object();
        return;
    }
    // The reply may come before or after the panel opens. It is kept in ranks_ for show_results to
    // pick up, and handed straight to a panel that is already there.
    submit_score_(race_->map_id(), run, race_->run_tape(),
                  [this, alive = lifetime_.ref()](const Json& ranks) {
                      // Asked before any member is touched, because the reply can arrive after the
                      // scene has gone.
                      if (!alive.alive()) return;
                      race_line("ranks " + ranks.dump());
                      ranks_ = ranks;
                      if (results_) results_->show_rank(*ranks_);
                  });
}

void RaceScene::show_results() {
    close_panels();
    hud_.set_visible(false);
    ResultsModel model(*race_, ctx_.game, ctx_.content, ctx_.game.ads_available());
    // Read now, because the model is moved into the overlay below. The same holds for next_map,
    // which the actions copy out first.
    const bool ranked = model.shows_rank();
    ResultsActions actions{
        .garage = [this] { leave("garage"); },
        .retry = [this] { restart(); },
        .next = [this, next = model.next_map().value_or("")] { play_map(next); },
        .menu = [this] { leave("menu"); },
        .double_coins = [this] { offer_double(); },
        .continue_run = [this] { offer_continue(); },
    };
    results_ = std::make_unique<ResultsOverlay>(ui_, std::move(model), std::move(actions));
    // Until the score post answers, the rank line says it waits.
    if (ranked && ranks_) results_->show_rank(*ranks_);
    std::string line = "results " + std::string(run_end_name(race_->last_end()->stats.reason));
    // The panel opens with its retry focused: where it lies on the canvas tells the script
    // where to click.
    results_->tree().update(ctx_.renderer.canvas_size());
    if (const Control* retry = results_->tree().focused()) {
        const Vec2 at = retry->global_bounds().center();
        line += ", retry at " + whole(at.x) + "," + whole(at.y);
    }
    race_line(line);
}

// A granted reward goes to the race even if the panel has closed meanwhile; only the answer to the
// panel needs results_.
void RaceScene::offer_double() {
    ctx_.game.show_rewarded("double", [this, alive = lifetime_.ref()](bool granted) {
        if (!alive.alive()) return;
        if (granted) race_->double_coins();
        if (results_) results_->double_answered(granted);
    });
}

void RaceScene::offer_continue() {
    ctx_.game.show_rewarded("continue", [this, alive = lifetime_.ref()](bool granted) {
        if (!alive.alive()) return;
        // On success continue_run has already removed the panel. A refused ad and a race that will
        // not go on both end in the answer false below.
        if (granted && continue_run()) return;
        if (results_) results_->continue_answered(false);
    });
}

void RaceScene::close_panels() {
    results_.reset();
    pause_panel_.reset();
}

void RaceScene::slow_motion() {
    // The clock is shared, so the whole game slows. The timer that ends this counts real time;
    // measured in slowed time, the wait would stretch along with the race.
    ctx_.clock.set_time_scale(ResultsModel::SLOW_MOTION_SCALE);
    slow_motion_timer_ = ctx_.timers.after(
        ResultsModel::SLOW_MOTION_TIME, [this] { ctx_.clock.set_time_scale(1.0); },
        {.time = {TimeMode::Real, nullptr}, .owner = lifetime_.ref()});
}

// A refusal changes nothing, so the results stay up. Otherwise this undoes what the run's end did
// to the HUD: on_run_ended hid the controls and show_results hid the rest.
bool RaceScene::continue_run() {
    if (!race_->continue_run()) return false;
    // The panel may be the caller: it goes once its button has finished with the press.
    results_.reset();
    hud_.set_visible(true);
    hud_.set_controls_visible(true);
    return true;
}

// ---- Pause and the ways out -------------------------------------------------------------

bool RaceScene::pause() {
    // The state check covers the delay between the run's end and the results panel, when results_
    // is still empty.
    if (paused_ || results_ || race_->state() == RaceState::over) return false;
    set_paused(true);
    pause_panel_ = std::make_unique<PauseOverlay>(ui_, PauseActions{
                                                           .resume = [this] { resume(); },
                                                           .retry = [this] { restart(); },
                                                           .garage = [this] { leave("garage"); },
                                                           .menu = [this] { leave("menu"); },
                                                       });
    // In whole metres, as the HUD shows the distance.
    race_line("paused at " + std::to_string(static_cast<long long>(race_->hud_dist())) + " m");
    return true;
}

// Does nothing unless paused, so the key and the panel's button may both ask for it.
void RaceScene::resume() {
    if (!paused_) return;
    set_paused(false);
    pause_panel_.reset();
    resumed_frame_ = frame_;
    race_line("resumed");
}

// paused_ and the group have to change together: the flag holds the physics and the frame's game
// time, the group holds the timer that would open the results. The slow-motion timer has no group
// and is not held.
void RaceScene::set_paused(bool paused) {
    paused_ = paused;
    pause_group_->set_paused(paused);
    // A finger held when the pause came must not still drive when it goes.
    hud_.set_controls_visible(!paused && race_->state() != RaceState::over);
}

void RaceScene::back_to_normal_time() {
    // The timer is cancelled before the scale is set, so it cannot fire later into a scene that
    // has taken over the clock. An ordinary run gets here with NO_TIMER.
    ctx_.timers.cancel(slow_motion_timer_);
    ctx_.clock.set_time_scale(1.0);
}

// Nothing in the race is rewound; the route replaces this scene with a race that reads its run
// from Game. That is why play_map need only set the current map first.
void RaceScene::restart() {
    race_line("restart");
    back_to_normal_time();
    set_paused(false);
    ctx_.screens.replace(ctx_.routes.race);
}

void RaceScene::play_map(const std::string& map_id) {
    Json map = ctx_.content.map_data(map_id);
    // An unknown map leaves both Game's current map and the running scene untouched, since the
    // check comes before either changes.
    if (!map.is_object() || map.empty()) return;
    ctx_.game.set_current(std::move(map));
    restart();
}

void RaceScene::leave(std::string_view screen) {
    back_to_normal_time();
    set_paused(false);
    // Stored before the swap, because replace is given a route and no screen name.
    ctx_.game.set_menu_screen(std::string(screen));
    ctx_.screens.replace(ctx_.routes.front_end);
}

// ---- Drawing ----------------------------------------------------------------------------

Color RaceScene::clear_color() const { return Color::black(); }

// Same precedence as handle_event, pause panel before results, so the tree reported is the one
// that receives the input.
const ControlTree* RaceScene::input_tree() const {
    if (pause_panel_) return &pause_panel_->tree();
    if (results_) return &results_->tree();
    return nullptr;
}

void RaceScene::draw(Renderer& r, double alpha) {
    // Comes first because the camera, headlights, car and wheels all read drawn_. The camera
    // follows the blended chassis for the same reason: aimed at the last physics pose, it would
    // make the car jitter on screen.
    interpolate(alpha);
    camera_.update(drawn_.chassis.position, race_->car().velocity(), frame_seconds_);
    frame_seconds_ = 0.0;  // a paused frame leaves the camera where it is
    backdrop_.follow(camera_.center());
    backdrop_.draw(r);
    draw_world(r);
    hud_.draw(r);
    if (results_) results_->draw(r);
    if (pause_panel_) pause_panel_->draw(r);
}

void RaceScene::interpolate(double alpha) {
    const WorldPose& a = poses_[0];
    const WorldPose& b = poses_[1];
    drawn_.chassis = blend(a.chassis, b.chassis, alpha);
    for (std::size_t i = 0; i < 2; ++i) drawn_.wheels[i] = blend(a.wheels[i], b.wheels[i], alpha);
    // When a bridge appears or goes, the counts differ and index i may mean another plank in each
    // pose. With 12 planks before and 8 now, the newest 8 are drawn unblended instead of sliding
    // across the world.
    const bool same_planks = a.planks.size() == b.planks.size();
    drawn_.planks.resize(b.planks.size());
    for (std::size_t i = 0; i < b.planks.size(); ++i)
        drawn_.planks[i] = same_planks ? blend(a.planks[i], b.planks[i], alpha) : b.planks[i];
}

// Places and angles are the blended ones; throttle, nitro and the driver's head are taken as the
// race has them now.
CarPose RaceScene::car_pose() const {
    const Vehicle& car = race_->car();
    CarPose pose{.chassis = {.position = drawn_.chassis.position, .rotation = drawn_.chassis.angle},
                 .wheels = std::array<WheelPose, 2>{},
                 .throttle = car.effective_throttle(),
                 .nitro_on = car.nitro_active()};
    for (std::size_t i = 0; i < 2; ++i)
        (*pose.wheels)[i] = {.center = drawn_.wheels[i].position, .angle = drawn_.wheels[i].angle};
    if (const DriverHead* head = race_->driver_head()) {
        pose.head_bob = head->bob();
        pose.head_tilt = head->tilt();
    }
    return pose;
}

// Sets the camera, world space and the lights' tint for everything in the world. The terrain
// drawer is synced with the race before it draws. The items' clock_ stands still in a pause, and
// so does their motion.
void RaceScene::draw_world(Renderer& r) {
    const Race& race = *race_;
    r.set_camera(camera_.camera());
    r.set_space(Space::World);
    r.set_canvas_tint(lights_.world_tint());
    terrain_drawer_.sync(race.terrain());
    terrain_drawer_.draw(r);
    bridge_drawer_.draw(r, race.bridges());
    item_drawer_.draw(r, race.items(), clock_, camera_.center().x);
    lights_.draw(r, drawn_.chassis.position, drawn_.chassis.angle);
    if (ghost_shown_) ghost_car_.draw(r);
    car_visual_.draw(r, car_pose());
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        wheels_[i].draw(r, Affine::place(drawn_.wheels[i].position, drawn_.wheels[i].angle, {1, 1}),
                        {.layer = draw_layer::WHEELS});
    dust_.draw(r);
    // Tint and space are renderer state that outlasts this call; left as they were, the HUD and
    // panels drawn next would be tinted and placed in the world.
    r.set_canvas_tint(Color::white());
    r.set_space(Space::Screen);
}

// One receiver gets each event: the pause panel, else the results, else the HUD. Events that Input
// does not turn into a UI event are dropped.
void RaceScene::handle_event(const SDL_Event& event) {
    const std::optional<UiEvent> ui = ctx_.input.ui_event(event);
    if (!ui) return;
    // A panel's button may leave the scene or close the panel: nothing is touched after it.
    if (pause_panel_) {
        pause_panel_->handle(*ui);
        return;
    }
    if (results_) {
        results_->handle(*ui);
        return;
    }
    hud_.handle_ui(*ui);
}

}  // namespace tarvenza
