#include "play/race_scene.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "core/game.h"
#include "look/draw_layer.h"
#include "platform/base/game_clock.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "play/shapes.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {

namespace {

constexpr Color SKY{0.45f, 0.7f, 0.9f, 1.0f};
constexpr Vec2 LOOK_AHEAD{150.0, -40.0};  // px of world ahead of and above the car on screen

std::array<double, 3> hud_stars(const std::vector<double>& stars) {
    std::array<double, 3> out = Hud::DEFAULT_STARS;
    for (std::size_t i = 0; i < out.size() && i < stars.size(); ++i) out[i] = stars[i];
    return out;
}

}  // namespace

RaceScene::RaceScene(SceneContext& context, RaceSceneOptions options)
    : ctx_(context),
      autopilot_on_(options.autopilot),
      race_(std::make_unique<Race>(context.content, make_setup(options))),
      ui_(UIContext::from(context)),
      hud_(ui_) {
    ctx_.input.set_mouse_as_touch(true);
    ctx_.game.music(false);
    build_hud();
    connect_race();
    capture(poses_[0]);
    poses_[1] = poses_[0];
    drawn_ = poses_[1];
}

RaceScene::~RaceScene() {
    back_to_normal_time();
    ctx_.input.set_mouse_as_touch(false);
}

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
    return setup;
}

void RaceScene::build_hud() {
    const Race& race = *race_;
    hud_.build(race.finish_m(), race.endless(), hud_stars(race.star_distances()), race.best_dist());
    if (!race.endless() && race.best_dist() > 0.0)
        hud_.best_prog = std::clamp(race.best_dist() * Defs::PPM / race.finish_x(), 0.0, 1.0);
    hud_.layout(ctx_.renderer.canvas_size());
}

void RaceScene::connect_race() {
    Race& race = *race_;
    Game& game = ctx_.game;
    links_.push_back(race.popup.connect([this](const RacePopup& p) {
        hud_.popup(ctx_.game.tr(p.key) + p.suffix, p.color, p.big);
    }));
    links_.push_back(
        race.sound.connect([&game](const RaceSound& s) { game.sfx(s.name, s.level_db, s.pitch); }));
    links_.push_back(race.vibrate.connect([&game](int ms) { game.vibrate(ms); }));
    links_.push_back(race.run_started.connect([this] { hud_.set_hint_visible(false); }));
    links_.push_back(
        race.run_ended.connect([this](const RunEndInfo& info) { on_run_ended(info); }));
    links_.push_back(hud_.pause_pressed.connect([this] { pause(); }));
}

// ---- Physics steps ----------------------------------------------------------------------

void RaceScene::fixed_update() {
    take_touches();
    if (paused_) return;
    race_->step(pedals());
    std::swap(poses_[0], poses_[1]);
    capture(poses_[1]);
}

Pedals RaceScene::pedals() {
    // The driver is asked every step, so its memory of being stuck stays true to the race.
    if (autopilot_on_) return autopilot_.decide(*race_);
    const Input& in = ctx_.input;
    return {.gas = in.held("gas") || hud_.gas_pressed(),
            .brake = in.held("brake") || hud_.brake_pressed(),
            .nitro = in.held("nitro") || hud_.nitro_pressed()};
}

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

RaceScene::BodyPose RaceScene::blend(const BodyPose& a, const BodyPose& b, double alpha) {
    // Box2D's angles are not wrapped, so a plain blend never turns the long way round.
    return {a.position.lerp(b.position, alpha), a.angle + (b.angle - a.angle) * alpha};
}

// ---- Frames -----------------------------------------------------------------------------

void RaceScene::update(const FrameTime& frame) {
    take_touches();
    // The next frame's events start a new list.
    touches_taken_ = 0;
    hud_.layout(ctx_.renderer.canvas_size());
    read_keys();
    if (paused_) return;
    feed_hud(frame.game);
}

// Fingers reach the pedals before the frame's first physics step, not a frame later.
void RaceScene::take_touches() {
    const std::vector<TouchEvent>& events = ctx_.input.touch_events();
    for (; touches_taken_ < events.size(); ++touches_taken_)
        hud_.handle_touch(events[touches_taken_]);
}

void RaceScene::read_keys() {
    const Input& in = ctx_.input;
    if (in.pressed("restart")) {
        restart();
        return;
    }
    if (!in.pressed("pause")) return;
    if (paused_)
        resume();
    else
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
    hud_.set_controls_visible(false);
    if (info.finished) slow_motion();
    const TimerOptions in_game{.time = {TimeMode::Game, pause_group_}, .owner = lifetime_.ref()};
    panel_timer_ = ctx_.timers.after(
        info.finished ? PANEL_DELAY_FINISH : PANEL_DELAY,
        [this] {
            results_shown_ = true;
            hud_.set_visible(false);
        },
        in_game);
}

void RaceScene::slow_motion() {
    ctx_.clock.set_time_scale(SLOW_MOTION);
    slow_motion_timer_ =
        ctx_.timers.after(SLOW_MOTION_REAL, [this] { ctx_.clock.set_time_scale(1.0); },
                          {.time = {TimeMode::Real, nullptr}, .owner = lifetime_.ref()});
}

bool RaceScene::continue_run() {
    if (!race_->continue_run()) return false;
    results_shown_ = false;
    hud_.set_visible(true);
    hud_.set_controls_visible(true);
    return true;
}

// ---- Pause and the ways out -------------------------------------------------------------

bool RaceScene::pause() {
    if (paused_ || results_shown_ || race_->state() == RaceState::over) return false;
    set_paused(true);
    return true;
}

void RaceScene::resume() { set_paused(false); }

void RaceScene::set_paused(bool paused) {
    paused_ = paused;
    pause_group_->set_paused(paused);
    // A finger held when the pause came must not still drive when it goes.
    hud_.set_controls_visible(!paused && race_->state() != RaceState::over);
}

void RaceScene::back_to_normal_time() {
    ctx_.timers.cancel(slow_motion_timer_);
    ctx_.clock.set_time_scale(1.0);
}

void RaceScene::restart() {
    back_to_normal_time();
    set_paused(false);
    ctx_.screens.replace(ctx_.routes.race);
}

void RaceScene::play_map(const std::string& map_id) {
    Json map = ctx_.content.map_data(map_id);
    if (!map.is_object() || map.empty()) return;
    ctx_.game.set_current(std::move(map));
    restart();
}

void RaceScene::leave(std::string_view screen) {
    back_to_normal_time();
    set_paused(false);
    ctx_.game.set_menu_screen(std::string(screen));
    ctx_.screens.replace(ctx_.routes.front_end);
}

// ---- Drawing ----------------------------------------------------------------------------

Color RaceScene::clear_color() const { return SKY; }

void RaceScene::draw(Renderer& r, double alpha) {
    draw_world(r, alpha);
    hud_.draw(r);
    if (results_shown_) draw_results_stand_in(r);
    if (paused_) draw_pause_stand_in(r);
}

// stand-in until the look drawers land: the ground's fill, the bridges' planks, the items and
// the car as plain shapes, under a camera that sits on the car.
void RaceScene::draw_world(Renderer& r, double alpha) {
    const WorldPose& a = poses_[0];
    const WorldPose& b = poses_[1];
    drawn_.chassis = blend(a.chassis, b.chassis, alpha);
    for (std::size_t i = 0; i < 2; ++i) drawn_.wheels[i] = blend(a.wheels[i], b.wheels[i], alpha);
    const bool same_planks = a.planks.size() == b.planks.size();
    drawn_.planks.resize(b.planks.size());
    for (std::size_t i = 0; i < b.planks.size(); ++i)
        drawn_.planks[i] = same_planks ? blend(a.planks[i], b.planks[i], alpha) : b.planks[i];

    const Camera2D camera{drawn_.chassis.position + LOOK_AHEAD, ZOOM};
    r.set_camera(camera);
    r.set_space(Space::World);
    const double half_view = r.canvas_size().x * 0.5 / ZOOM;

    const Race& race = *race_;
    for (const TerrainChunk& chunk : race.terrain().chunks()) {
        if (chunk.fill.empty() || chunk.surface.empty()) continue;
        if (chunk.surface.back().x < camera.center.x - half_view ||
            chunk.surface.front().x > camera.center.x + half_view)
            continue;
        r.draw_polygon(chunk.fill, {0.36f, 0.5f, 0.22f, 1.0f}, {.layer = draw_layer::GROUND});
        r.draw_polyline(chunk.surface, {.width = 6.0, .color = {0.25f, 0.6f, 0.2f, 1.0f}},
                        {.layer = draw_layer::GROUND_BANDS});
    }

    std::size_t plank = 0;
    for (const Bridge& bridge : race.bridges())
        for (int i = 0; i < bridge.planks() && plank < drawn_.planks.size(); ++i, ++plank) {
            const PlankLook& look = bridge.plank_look(i);
            const BodyPose& pose = drawn_.planks[plank];
            const Vec2 half{look.half_width, look.height * 0.5};
            const std::array<Vec2, 4> corners{
                pose.position + Vec2{-half.x, -half.y}.rotated(pose.angle),
                pose.position + Vec2{half.x, -half.y}.rotated(pose.angle),
                pose.position + Vec2{half.x, half.y}.rotated(pose.angle),
                pose.position + Vec2{-half.x, half.y}.rotated(pose.angle)};
            r.draw_polygon(corners, look.color, {.layer = draw_layer::GROUND_BANDS});
        }

    for (const CoinItem& coin : race.items().coins())
        if (!coin.taken && std::fabs(coin.pos.x - camera.center.x) < half_view)
            Shapes::disc(r, coin.pos, coin.val >= 25 ? 18.0 : 13.0, {1.0f, 0.81f, 0.18f, 1.0f},
                         {.layer = draw_layer::ITEMS});
    for (const FuelItem& can : race.items().fuel())
        if (!can.taken && std::fabs(can.pos.x - camera.center.x) < half_view)
            r.draw_rect({can.pos.x - 16.0, can.pos.y - 20.0, 32.0, 40.0},
                        {0.85f, 0.15f, 0.1f, 1.0f}, {.layer = draw_layer::ITEMS});

    const Vehicle& car = race.car();
    const double radius = car.params().radius;
    const Vec2 half_body{std::max(radius * 2.4, 60.0), std::max(radius * 0.7, 18.0)};
    const BodyPose& body = drawn_.chassis;
    const std::array<Vec2, 4> chassis{
        body.position + Vec2{-half_body.x, -half_body.y}.rotated(body.angle),
        body.position + Vec2{half_body.x, -half_body.y}.rotated(body.angle),
        body.position + Vec2{half_body.x, half_body.y}.rotated(body.angle),
        body.position + Vec2{-half_body.x, half_body.y}.rotated(body.angle)};
    r.draw_polygon(chassis, {0.8f, 0.15f, 0.12f, 1.0f}, {.layer = draw_layer::CAR});
    for (const BodyPose& wheel : drawn_.wheels) {
        Shapes::disc(r, wheel.position, radius, {0.12f, 0.12f, 0.13f, 1.0f},
                     {.layer = draw_layer::WHEELS});
        const std::array<Vec2, 2> spoke{
            wheel.position, wheel.position + Vec2{radius * 0.8, 0.0}.rotated(wheel.angle)};
        r.draw_polyline(spoke, {.width = 4.0, .color = {0.7f, 0.7f, 0.72f, 1.0f}},
                        {.layer = draw_layer::WHEELS});
    }
    r.set_space(Space::Screen);
}

// stand-in until the results overlay lands: the end's title and distance, and its keys.
void RaceScene::draw_results_stand_in(Renderer& r) {
    const Vec2 canvas = r.canvas_size();
    r.draw_rect({0, 0, canvas.x, canvas.y}, {0.05f, 0.03f, 0.01f, 0.45f},
                {.layer = draw_layer::OVERLAY});
    const std::optional<RunEndInfo>& end = race_->last_end();
    const RunEnd reason = end ? end->stats.reason : RunEnd::crash;
    const char* title = reason == RunEnd::finish ? "RES_FINISH"
                        : reason == RunEnd::fuel ? "RES_FUEL"
                                                 : "RES_FLIPPED";
    const TextStyle big{.size = 78.0f, .embolden = 0.75f, .outline = 5.0f};
    r.draw_text(ctx_.font, ctx_.game.tr(title), {canvas.x * 0.5, canvas.y * 0.3}, big, Hud::GOLD,
                {0.5, 0.5}, {.layer = draw_layer::OVERLAY + 1});
    const std::string dist =
        ctx_.game.translations().fmt(static_cast<std::int64_t>(end ? end->dist : 0.0)) + " m";
    r.draw_text(ctx_.font, dist, {canvas.x * 0.5, canvas.y * 0.45},
                {.size = 56.0f, .embolden = 0.75f, .outline = 4.0f}, Color::white(), {0.5, 0.5},
                {.layer = draw_layer::OVERLAY + 1});
    std::string keys = "Enter  " + ctx_.game.tr("BTN_RETRY") + "     G  " +
                       ctx_.game.tr("BTN_GARAGE") + "     Esc  " + ctx_.game.tr("BTN_MENU");
    if (!next_map_stand_in().empty()) keys += "     N  " + ctx_.game.tr("BTN_NEXT");
    r.draw_text(ctx_.font, keys, {canvas.x * 0.5, canvas.y * 0.7},
                {.size = 30.0f, .embolden = 0.75f, .outline = 3.0f}, Color::white(), {0.5, 0.5},
                {.layer = draw_layer::OVERLAY + 1});
}

// stand-in until the pause overlay lands.
void RaceScene::draw_pause_stand_in(Renderer& r) {
    const Vec2 canvas = r.canvas_size();
    r.draw_rect({0, 0, canvas.x, canvas.y}, {0.0f, 0.0f, 0.0f, 0.55f},
                {.layer = draw_layer::OVERLAY});
    r.draw_text(ctx_.font, ctx_.game.tr("PAUSE"), {canvas.x * 0.5, canvas.y * 0.4},
                {.size = 48.0f, .embolden = 0.75f, .outline = 4.0f}, Color::white(), {0.5, 0.5},
                {.layer = draw_layer::OVERLAY + 1});
    const std::string keys = "Esc  " + ctx_.game.tr("BTN_RESUME") + "     R  " +
                             ctx_.game.tr("BTN_RETRY") + "     G  " + ctx_.game.tr("BTN_GARAGE") +
                             "     M  " + ctx_.game.tr("BTN_MENU");
    r.draw_text(ctx_.font, keys, {canvas.x * 0.5, canvas.y * 0.55},
                {.size = 30.0f, .embolden = 0.75f, .outline = 3.0f}, Color::white(), {0.5, 0.5},
                {.layer = draw_layer::OVERLAY + 1});
}

// stand-in until the results model lands: the next career track, when it is unlocked and
// this run finished or won a star.
std::string RaceScene::next_map_stand_in() const {
    const Race& race = *race_;
    const std::optional<RunEndInfo>& end = race.last_end();
    if (race.mode() != RaceMode::career || !end ||
        (!end->finished && end->result.new_stars.empty()))
        return {};
    const std::vector<std::string> tracks = ctx_.content.tracks();
    const auto it = std::find(tracks.begin(), tracks.end(), race.map_id());
    if (it == tracks.end() || it + 1 == tracks.end()) return {};
    return ctx_.game.map_unlocked(*(it + 1)) ? *(it + 1) : std::string();
}

void RaceScene::handle_event(const SDL_Event& event) {
    if (const std::optional<UiEvent> ui = ctx_.input.ui_event(event)) hud_.handle_ui(*ui);
    keys_stand_in(event);
}

// stand-in until the overlays land: their buttons as keys.
void RaceScene::keys_stand_in(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    const SDL_Scancode key = event.key.keysym.scancode;
    if (results_shown_) {
        if (key == SDL_SCANCODE_RETURN) restart();
        if (key == SDL_SCANCODE_G) leave("garage");
        if (key == SDL_SCANCODE_ESCAPE) leave("menu");
        if (key == SDL_SCANCODE_N)
            if (const std::string next = next_map_stand_in(); !next.empty()) play_map(next);
    } else if (paused_) {
        if (key == SDL_SCANCODE_G) leave("garage");
        if (key == SDL_SCANCODE_M) leave("menu");
    }
}

}  // namespace tarvenza
