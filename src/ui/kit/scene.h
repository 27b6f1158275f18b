#pragma once
// One screen of the program (the front end, a race, the test card). The main loop steps it at
// the fixed physics rate, updates it per frame and lets it draw.
#include <functional>
#include <memory>

#include "platform/base/color.h"
#include "platform/base/time_source.h"

union SDL_Event;

namespace tarvenza {

class Audio;
class ControlTree;
class Content;
class Device;
class Font;
class Game;
class GameClock;
class Input;
class Renderer;
class Scene;
class ScreenStack;
class TextureCache;
class Timers;
class Tweens;

// How a scene leaves for the other one: the race and the front end make each other without
// knowing each other's type. Each maker builds its scene from the state of Game (`current`,
// `mode`, `menu_screen`), so a switch is only `screens.replace(routes.race)`.
struct SceneRoutes {
    std::function<std::unique_ptr<Scene>()> race;
    std::function<std::unique_ptr<Scene>()> front_end;
};

// What a scene may use while it lives; the application owns all of it.
struct SceneContext {
    Renderer& renderer;
    TextureCache& textures;
    Font& font;
    Audio& audio;
    Input& input;
    Device& device;
    GameClock& clock;
    Timers& timers;
    Tweens& tweens;
    Content& content;
    Game& game;
    ScreenStack& screens;
    SceneRoutes& routes;
};

class Scene {
public:
    virtual ~Scene() = default;
    // FixedStep::RATE (120) times a second of game time.
    virtual void fixed_update() {}
    // Once per frame, after the physics steps, with the frame's time on both clocks: menus
    // animate in real time, the race in game time (which the time scale slows).
    virtual void update(const FrameTime& frame) { (void)frame; }
    // `alpha` is how far the clock is between the last two physics steps, for interpolation.
    virtual void draw(Renderer& renderer, double alpha) = 0;
    virtual void handle_event(const SDL_Event& event) { (void)event; }
    virtual Color clear_color() const { return Color::black(); }
    // The controls the interface's events go to now, for the development log of where they
    // lie; null when none do.
    virtual const ControlTree* input_tree() const { return nullptr; }
};

}  // namespace tarvenza
