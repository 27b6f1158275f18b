#pragma once
// The program's scenes over one stack, and the ways between them: the front end starts a race,
// the race goes back to the front end, each made afresh from the state of Game. The
// application and the tests that walk the game through its scenes share this one wiring.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "play/race_scene.h"
#include "ui/kit/scene.h"
#include "ui/kit/screen_stack.h"
#include "ui/screens/service_boards.h"

namespace tarvenza {

class Font;
class Renderer;
class Services;
class TextureCache;
class Window;

class GameScenes {
public:
    // The options of each race made, asked for every time one starts.
    using RaceOptions = std::function<RaceSceneOptions()>;

    GameScenes(Services& services, Window& window, Renderer& renderer, TextureCache& textures,
               Font& font, RaceOptions race_options);
    GameScenes(const GameScenes&) = delete;  // the routes point back at this one
    GameScenes& operator=(const GameScenes&) = delete;

    // The overlays the first front end can open over its screen at once, for screenshots:
    // "creator", "consent", "terms", "privacy".
    static bool known_overlay(std::string_view name);
    void set_first_overlay(std::string name) { first_overlay_ = std::move(name); }

    ScreenStack& screens() { return screens_; }
    SceneContext& context() { return context_; }
    const SceneRoutes& routes() const { return routes_; }

private:
    std::unique_ptr<Scene> make_front_end();
    std::unique_ptr<Scene> make_race();

    Services& services_;
    Window& window_;
    RaceOptions race_options_;
    ServiceBoards boards_;  // the front end's leaderboards, over the service's scores
    std::string first_overlay_;
    ScreenStack screens_;
    SceneRoutes routes_;
    SceneContext context_;  // after the stack and the routes it refers to
};

}  // namespace tarvenza
