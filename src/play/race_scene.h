#pragma once
// The race as the player plays it: builds one Race from the run Game has in hand (`current`,
// `mode`, the player's car, levels and paint), steps it 120 times a second with the pedals of
// the keyboard, the gamepad, the HUD's touch controls or the autopilot, and draws the world
// between the last two physics states, so motion is smooth at any refresh rate. It owns the
// pause, the finish slow motion and the ways out: restart, another map, back to the front end.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "look/bridge_drawer.h"
#include "look/car_visual.h"
#include "look/ghost_car.h"
#include "look/item_drawer.h"
#include "look/parallax_bg.h"
#include "look/terrain_drawer.h"
#include "platform/base/lifetime.h"
#include "platform/base/pause_group.h"
#include "platform/base/signal.h"
#include "platform/base/timers.h"
#include "play/dust.h"
#include "play/engine_sound.h"
#include "play/headlights.h"
#include "play/hud.h"
#include "play/pause_overlay.h"
#include "play/race_camera.h"
#include "play/results_overlay.h"
#include "race/autopilot.h"
#include "race/ghost_store.h"
#include "race/race.h"
#include "ui/kit/scene.h"

namespace tarvenza {

struct RaceSceneOptions {
    GhostStore ghosts{};     // where the player's ghosts live; off: none read or saved
    bool autopilot = false;  // our driver holds the pedals (screenshots, demos)
    std::string car;         // empty: the player's selected car
    std::string date;        // "YYYY-MM-DD"; empty: today
    double fuel = 1.0;       // the share of the tank at the start line
    // The frame that opens the pause panel, for screenshots; 0: none.
    std::uint64_t pause_at = 0;
    // Posts an endless career run's score, with the run's tape when it has one; the reply is
    // the run's places ({country_rank, world_rank}), {} when there are none to show. Unset:
    // nothing is posted, and the rank line reads as offline.
    using ScoreReply = std::function<void(const Json& ranks)>;
    using ScoreSubmit = std::function<void(std::string_view map_id, const RunStats& run,
                                           const std::optional<RunTape>& tape, ScoreReply reply)>;
    ScoreSubmit submit_score{};
};

class RaceScene : public Scene {
public:
    RaceScene(SceneContext& context, RaceSceneOptions options = RaceSceneOptions());
    ~RaceScene() override;
    RaceScene(const RaceScene&) = delete;
    RaceScene& operator=(const RaceScene&) = delete;

    void fixed_update() override;
    void update(const FrameTime& frame) override;
    void draw(Renderer& renderer, double alpha) override;
    void handle_event(const SDL_Event& event) override;
    Color clear_color() const override;
    // The open panel's; the HUD's pedals are no kit controls.
    const ControlTree* input_tree() const override;

    // ---- The pause and the ways out (the HUD, the keys and the overlays call these) -----
    // Refused (false) once the run is over or while the results show.
    bool pause();
    void resume();
    bool paused() const { return paused_; }
    // The results are up: the run has ended and its delay has passed.
    bool results_shown() const { return results_ != nullptr; }
    ResultsOverlay* results() { return results_.get(); }
    PauseOverlay* pause_panel() { return pause_panel_.get(); }
    void restart();
    // Plays that map next, in the same mode.
    void play_map(const std::string& map_id);
    // Back to the front end, opening that screen ("menu" or "garage").
    void leave(std::string_view screen);
    // A second chance (the continue offer); false when the race refuses it.
    bool continue_run();

    const Race& race() const { return *race_; }
    const Hud& hud() const { return hud_; }
    Hud& hud() { return hud_; }

private:
    // Where everything that moves was after one physics step.
    struct BodyPose {
        Vec2 position;
        double angle = 0.0;
    };
    struct WorldPose {
        BodyPose chassis;
        std::array<BodyPose, 2> wheels;
        std::vector<BodyPose> planks;  // every live bridge's planks, bridge after bridge
    };
    static BodyPose blend(const BodyPose& a, const BodyPose& b, double alpha);

    RaceSetup make_setup(RaceSceneOptions& options) const;
    void build_hud();
    void connect_race();
    void capture(WorldPose& into) const;
    Pedals pedals();
    void take_touches();
    void read_keys();
    void feed_hud(double frame_seconds);
    void on_run_ended(const RunEndInfo& info);
    void post_score(const RunStats& run);
    void slow_motion();
    void set_paused(bool paused);
    void back_to_normal_time();

    void show_results();
    void offer_double();
    void offer_continue();
    void close_panels();
    void engine_step(double frame_seconds);
    void dust_step();

    void build_cars();
    std::optional<DriverFigures> driver_figures() const;
    void render_ghost(double frame_seconds);
    CarPose car_pose() const;

    void interpolate(double alpha);
    void draw_world(Renderer& r);

    SceneContext& ctx_;
    bool autopilot_on_ = false;
    std::uint64_t pause_at_ = 0;
    RaceSceneOptions::ScoreSubmit submit_score_;
    std::optional<Json> ranks_;  // the score post's answer, once it came
    std::unique_ptr<Race> race_;
    Autopilot autopilot_;
    UIContext ui_;
    Hud hud_;
    std::vector<Connection> links_;
    std::size_t touches_taken_ = 0;  // of this frame's finger events

    std::array<WorldPose, 2> poses_{};  // the step before last, the last
    WorldPose drawn_;                   // between the two, for this frame

    // The race as it is shown and heard; none of it feeds back into the run.
    ParallaxBG backdrop_;
    TerrainDrawer terrain_drawer_;
    BridgeDrawer bridge_drawer_;
    ItemDrawer item_drawer_;
    CarVisual car_visual_;
    std::array<CarVisual::WheelVisual, 2> wheels_;  // turned on the wheel bodies, rear first
    GhostCar ghost_car_;
    bool has_ghost_car_ = false;  // the stored ghost is playable and set up
    bool ghost_shown_ = false;    // it has a pose this frame
    RaceCamera camera_;
    EngineSound engine_;
    Dust dust_;
    Headlights lights_;
    double clock_ = 0.0;          // game seconds since the scene began: coin spin, fuel bob
    double frame_seconds_ = 0.0;  // this frame's game time, for the camera's easing

    std::unique_ptr<ResultsOverlay> results_;
    std::unique_ptr<PauseOverlay> pause_panel_;

    std::shared_ptr<PauseGroup> pause_group_ = std::make_shared<PauseGroup>();
    Lifetime lifetime_;  // the timers it starts die with it
    bool paused_ = false;
    std::uint64_t frame_ = 0;                          // frames updated
    std::uint64_t resumed_frame_ = ~std::uint64_t{0};  // the frame the pause panel last closed in
    TimerId slow_motion_timer_ = NO_TIMER;
    TimerId panel_timer_ = NO_TIMER;
};

}  // namespace tarvenza
