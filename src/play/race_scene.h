#pragma once
// The race as the player plays it: builds one Race from the run Game has in hand (`current`,
// `mode`, the player's car, levels and paint), steps it 120 times a second with the pedals of
// the keyboard, the gamepad, the HUD's touch controls or the autopilot, and draws the world
// between the last two physics states, so motion is smooth at any refresh rate. It owns the
// pause, the finish slow motion and the ways out: restart, another map, back to the front end.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/pause_group.h"
#include "platform/base/signal.h"
#include "platform/base/timers.h"
#include "play/hud.h"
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
};

class RaceScene : public Scene {
public:
    static constexpr double ZOOM = 1.2;
    static constexpr double SLOW_MOTION = 0.4;       // the finish's time scale
    static constexpr double SLOW_MOTION_REAL = 0.5;  // s of real time it lasts
    static constexpr double PANEL_DELAY_FINISH = 0.9;
    static constexpr double PANEL_DELAY = 0.35;

    RaceScene(SceneContext& context, RaceSceneOptions options = RaceSceneOptions());
    ~RaceScene() override;
    RaceScene(const RaceScene&) = delete;
    RaceScene& operator=(const RaceScene&) = delete;

    void fixed_update() override;
    void update(const FrameTime& frame) override;
    void draw(Renderer& renderer, double alpha) override;
    void handle_event(const SDL_Event& event) override;
    Color clear_color() const override;

    // ---- The pause and the ways out (the HUD, the keys and the overlays call these) -----
    // Refused (false) once the run is over or while the results show.
    bool pause();
    void resume();
    bool paused() const { return paused_; }
    // The results are up: the run has ended and its delay has passed.
    bool results_shown() const { return results_shown_; }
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
    void slow_motion();
    void set_paused(bool paused);
    void back_to_normal_time();

    void draw_world(Renderer& r, double alpha);
    void draw_results_stand_in(Renderer& r);
    void draw_pause_stand_in(Renderer& r);
    std::string next_map_stand_in() const;
    void keys_stand_in(const SDL_Event& event);

    SceneContext& ctx_;
    bool autopilot_on_ = false;
    std::unique_ptr<Race> race_;
    Autopilot autopilot_;
    UIContext ui_;
    Hud hud_;
    std::vector<Connection> links_;
    std::size_t touches_taken_ = 0;  // of this frame's finger events

    std::array<WorldPose, 2> poses_{};  // the step before last, the last
    WorldPose drawn_;                   // between the two, for this frame

    std::shared_ptr<PauseGroup> pause_group_ = std::make_shared<PauseGroup>();
    Lifetime lifetime_;  // the timers it starts die with it
    bool paused_ = false;
    bool results_shown_ = false;
    TimerId slow_motion_timer_ = NO_TIMER;
    TimerId panel_timer_ = NO_TIMER;
};

}  // namespace tarvenza
