// The race scene as the main loop runs it, without a window on screen: the autopilot drives
// it frame after frame, the pause freezes it, and its ways out switch scenes through the routes.
#include "play/race_scene.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "core/core_services.h"
#include "core/game.h"
#include "platform/audio/audio.h"
#include "platform/base/game_clock.h"
#include "platform/base/timers.h"
#include "platform/base/tweens.h"
#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/input/input.h"
#include "platform/sys/device.h"
#include "race/results_model.h"
#include "ui/kit/label.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {
namespace {

// What the front end would be: only its arrival matters here.
class FrontEndStub : public Scene {
public:
    void draw(Renderer&, double) override {}
};

// Builds the services a race scene needs and starts one race on them. The routes read
// `autopilot_`, `pause_at_`, `fuel_` and `posts_scores_` only when they build a scene, so a test
// that changes one must replace the running scene afterwards.
class RaceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(font_, nullptr);
        ASSERT_TRUE(vfs_);
        // The files move into the core services here, so nothing may read through `vfs_`
        // afterwards. The assertion above has to come first, because dereferencing an empty
        // optional is undefined.
        core_ = std::make_unique<CoreServices>(std::move(*vfs_), CoreSetup{});
        context_ = std::make_unique<SceneContext>(
            SceneContext{renderer_, textures_, *font_, *audio_, input_, device_, clock_, timers_,
                         tweens_, core_->content(), core_->game(), screens_, routes_});
        // Map and mode are chosen before the push below, so that the first race is already a
        // career run on this map.
        core_->game().set_current(core_->content().map_data("douro"));
        core_->game().set_mode(RaceMode::career);
        routes_.race = [this] {
            RaceSceneOptions options;
            options.autopilot = autopilot_;
            options.pause_at = pause_at_;
            options.fuel = fuel_;
            // Without this flag the option is left unset, which is how the offline test gets a
            // race with no score service.
            if (posts_scores_)
                options.submit_score = [this](std::string_view map_id, const RunStats& run,
                                              const std::optional<RunTape>& tape,
                                              RaceSceneOptions::ScoreReply reply) {
                    // The map id arrives as a view, so it is copied into a string that outlives
                    // the call.
                    posts.push_back({std::string(map_id), run.dist, tape});
                    // The reply is kept instead of being called, so a test decides when the answer
                    // arrives, even after the scene has gone.
                    score_reply = std::move(reply);
                };
            return std::make_unique<RaceScene>(*context_, std::move(options));
        };
        routes_.front_end = [] { return std::make_unique<FrontEndStub>(); };
        // The stack is given the route, not a finished scene; `apply()` then carries out the
        // change, as it does at the end of each `frame()`.
        screens_.push(routes_.race);
        screens_.apply();
    }

    // Null when another kind of scene is on top, as after `leave()`. The pointer dies with its
    // scene, so fetch it again after a restart or a replacement.
    RaceScene* race_scene() const { return dynamic_cast<RaceScene*>(screens_.top()); }

    // One 60 Hz frame as the main loop runs it: the frame's events, two physics steps, the
    // update, the drawing.
    void frame(const std::vector<SDL_Event>& events = {}) {
        // This reference holds only until `apply()` at the end, which may destroy the scene;
        // nothing may use it after that.
        Scene& scene = *screens_.top();
        input_.begin_frame();
        for (const SDL_Event& e : events) {
            input_.handle_event(e);
            scene.handle_event(e);
        }
        scene.fixed_update();
        scene.fixed_update();
        // A fixed time step keeps the tests independent of how fast the machine runs them.
        const FrameTime time = clock_.tick(1.0 / 60.0);
        timers_.update(time);
        scene.update(time);
        renderer_.begin_frame(target_, scene.clear_color());
        scene.draw(renderer_, 0.5);
        renderer_.end_frame();
        screens_.apply();
    }

    // A race on that map and mode, with the tank empty, so the run ends of itself at once.
    void race_to_results(const char* map_id, RaceMode mode) {
        core_->game().set_current(core_->content().map_data(map_id));
        core_->game().set_mode(mode);
        // The tank has to be emptied before the replacement below, since the route copies the
        // value into the new scene's options.
        fuel_ = 0.0;
        screens_.replace(routes_.race);
        screens_.apply();
        // The bound of 1200 frames is 20 s of game time, so a run that never ends fails the
        // assertion below instead of hanging the test.
        for (int i = 0; i < 1200 && !race_scene()->results_shown(); ++i) frame();
        // A failed assertion here leaves only this helper; the calling test still carries on with
        // its next line.
        ASSERT_TRUE(race_scene()->results_shown());
    }
    // Call it after `race_to_results()`, because it goes through the results panel without
    // checking that there is one.
    const Label* rank_line() {
        return race_scene()->results()->tree().root().find_as<Label>(ResultsOverlay::RANK_LINE);
    }

    struct Post {
        std::string map_id;
        double dist = 0.0;
        std::optional<RunTape> tape;
    };
    std::vector<Post> posts;
    // The reply of the latest posted score; it is set only once a score has been submitted.
    RaceSceneOptions::ScoreReply score_reply;
    bool posts_scores_ = true;

    bool autopilot_ = true;
    // Counted in frames: 20 pauses the race in its 20th frame, while 0 asks for no pause.
    std::uint64_t pause_at_ = 0;
    double fuel_ = 1.0;
    // Members are built in the order they are declared and destroyed in reverse, so the window
    // exists before the renderer and outlives it.
    std::unique_ptr<Window> window_ =
        Window::create({.width = 320, .height = 180, .headless = true, .hidden = true});
    Renderer renderer_;
    RenderTarget target_{640, 360};
    TextureCache textures_{TARVENZA_SOURCE_DIR};
    std::unique_ptr<Font> font_ = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    std::unique_ptr<Audio> audio_ = Audio::silent();
    Input input_;
    Device device_;
    GameClock clock_;
    Timers timers_;
    Tweens tweens_;
    std::optional<Vfs> vfs_ = Vfs::open(TARVENZA_SOURCE_DIR);
    // Built in `SetUp()` rather than here, because it needs files that are known to have opened.
    std::unique_ptr<CoreServices> core_;
    SceneRoutes routes_;
    std::unique_ptr<SceneContext> context_;
    // Last, so its scenes go before everything they use.
    ScreenStack screens_;
};

TEST_F(RaceSceneTest, TheAutopilotDrivesItAndEveryFrameDraws) {
    for (int i = 0; i < 240; ++i) frame();
    ASSERT_NE(race_scene(), nullptr);
    const Race& race = race_scene()->race();
    // Two physics steps a frame over 240 frames make exactly 480; a skipped or doubled step would
    // show.
    EXPECT_EQ(race.steps(), 480u);
    EXPECT_GT(race.dist(), 0.0);
    EXPECT_FALSE(race_scene()->hud().hint_visible());
    const FrameStats drawn = renderer_.last_frame_stats();
    EXPECT_GT(drawn.draw_calls, 0);
    EXPECT_GT(drawn.vertices, 0);
}

// The mouse plays the touch pedals, and a press reaches the pedals before the frame's physics
// steps, not a frame later.
TEST_F(RaceSceneTest, AClickOnTheGasPedalStartsTheRunInThatFrame) {
    // `SetUp()` has already started a race with the autopilot on, so the setting needs a new scene
    // to take effect.
    autopilot_ = false;
    screens_.replace(routes_.race);
    screens_.apply();
    // Scale 1 and no offset make window and canvas coordinates equal, so the pedal's centre can
    // serve as the mouse position unchanged.
    input_.set_canvas_transform({640, 360}, 1.0, {0, 0});
    // A frame without a press shows that the race does not start by itself.
    frame();
    RaceScene& scene = *race_scene();
    ASSERT_FALSE(scene.race().started());
    const Vec2 gas = scene.hud().control_rect(Hud::TouchControl::gas).center();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = static_cast<int>(gas.x);
    press.button.y = static_cast<int>(gas.y);
    frame({press});
    EXPECT_TRUE(scene.hud().gas_pressed());
    EXPECT_TRUE(scene.race().started());
    // Two steps of run time mean that the press came before the first of them; a press noticed a
    // frame late would leave 0.
    EXPECT_DOUBLE_EQ(scene.race().run_time(), 2 * Race::STEP);
}

TEST_F(RaceSceneTest, ThePauseFreezesTheRaceUntilResumed) {
    for (int i = 0; i < 30; ++i) frame();
    RaceScene& scene = *race_scene();
    ASSERT_TRUE(scene.pause());
    const std::uint64_t steps = scene.race().steps();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(scene.race().steps(), steps);
    EXPECT_FALSE(scene.hud().controls_visible());
    scene.resume();
    frame();
    // Exactly two steps more: the 30 paused frames are not caught up, which would have added
    // another 60.
    EXPECT_EQ(scene.race().steps(), steps + 2);
    EXPECT_TRUE(scene.hud().controls_visible());
}

TEST_F(RaceSceneTest, APauseFrameOpensThePanelInThatFrameOnly) {
    pause_at_ = 20;
    screens_.replace(routes_.race);
    screens_.apply();
    RaceScene& scene = *race_scene();
    for (int i = 0; i < 19; ++i) frame();
    EXPECT_FALSE(scene.paused());
    frame();
    EXPECT_TRUE(scene.paused());
    EXPECT_NE(scene.pause_panel(), nullptr);
    const std::uint64_t steps = scene.race().steps();
    scene.resume();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(scene.paused());
    // All 30 frames after the resume ran their two steps, so the pause did not come back once its
    // frame had passed.
    EXPECT_EQ(scene.race().steps(), steps + 60);
}

TEST_F(RaceSceneTest, WaysOutSwitchScenesBetweenFrames) {
    for (int i = 0; i < 10; ++i) frame();
    // `apply()` below destroys this scene, so the pointer is good only for the call to
    // `restart()`.
    RaceScene* first = race_scene();
    first->restart();
    screens_.apply();
    ASSERT_NE(race_scene(), nullptr);
    // The first race had made 20 steps, so a count of 0 shows that this is a new one.
    EXPECT_EQ(race_scene()->race().steps(), 0u);

    race_scene()->leave("garage");
    screens_.apply();
    EXPECT_EQ(race_scene(), nullptr);
    EXPECT_NE(dynamic_cast<FrontEndStub*>(screens_.top()), nullptr);
    EXPECT_EQ(core_->game().menu_screen(), "garage");
}

// The service is asked for places only for an endless track of the career; the answer, when it
// comes, is the rank line.
TEST_F(RaceSceneTest, AnEndlessCareerRunPostsItsScoreAndShowsThePlacesAnswered) {
    // The upgrades are stored before the race is built, so that the car drives at engine level 3
    // and the tape can be checked for it.
    core_->game().settings()["upgrades"] = {{core_->game().car(), {{"engine", 3}}}};
    race_to_results("douro", RaceMode::career);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].map_id, "douro");
    EXPECT_DOUBLE_EQ(posts[0].dist, race_scene()->race().last_end()->stats.dist);
    ASSERT_TRUE(posts[0].tape) << "the run's pedals go with it, for the service to check";
    // Rules out an empty tape, with which the comparison below could pass as 0 equal to 0.
    EXPECT_GT(posts[0].tape->pedals.steps(), 0u);
    EXPECT_EQ(posts[0].tape->pedals.steps(), race_scene()->race().inputs().steps());
    EXPECT_EQ(posts[0].tape->levels.engine, 3) << "the levels the car drove at";
    ASSERT_NE(rank_line(), nullptr);
    const Translations& tr = core_->game().translations();
    EXPECT_EQ(rank_line()->text(), tr.tr("RANK_WAIT"));

    const Json ranks = {{"country_rank", 12}, {"world_rank", 345}};
    score_reply(ranks);
    // The expected text comes from the model's own function, so this checks that the answer
    // reaches the label, not its wording.
    EXPECT_EQ(rank_line()->text(),
              ResultsModel::rank_text(ranks, core_->game().setting("country", ""), tr));

    // A reply that comes after the race is gone finds nothing to write on.
    race_scene()->leave("menu");
    screens_.apply();
    score_reply(Json::object());
}

TEST_F(RaceSceneTest, OtherRunsPostNoScore) {
    struct Case {
        const char* map_id;
        RaceMode mode;
    };
    // Each case differs in one thing from the career run on "douro" that does post: the first in
    // its map, the others in their mode.
    for (const Case& c : {Case{"campo", RaceMode::career}, Case{"douro", RaceMode::daily},
                          Case{"douro", RaceMode::extra}}) {
        SCOPED_TRACE(c.map_id);
        race_to_results(c.map_id, c.mode);
        // The list is not cleared between cases, so a wrongly posted score also fails the cases
        // after it.
        EXPECT_TRUE(posts.empty());
    }
}

TEST_F(RaceSceneTest, WithoutAScoreServiceTheRankLineIsOffline) {
    posts_scores_ = false;
    race_to_results("douro", RaceMode::career);
    ASSERT_NE(rank_line(), nullptr);
    EXPECT_EQ(rank_line()->text(), core_->game().translations().tr("RANK_OFFLINE"));
}

}  // namespace
}  // namespace tarvenza
