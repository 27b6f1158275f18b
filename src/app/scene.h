#pragma once
// One screen of the program (the front end, a race, the test card). The main loop steps it at
// the fixed physics rate, updates it per frame and lets it draw.
#include <filesystem>

#include "platform/sys/color.h"

union SDL_Event;

namespace tarvenza {

class Font;
class Input;
class Renderer;
class TextureCache;

// What a scene may use while it lives; the application owns all of it.
struct SceneContext {
    Renderer& renderer;
    TextureCache& textures;
    Font& font;
    Input& input;
    std::filesystem::path app_dir;
};

class Scene {
public:
    virtual ~Scene() = default;
    // FixedStep::RATE (120) times a second of game time.
    virtual void fixed_update() {}
    // Once per frame, with the frame's time in seconds.
    virtual void update(double dt) { (void)dt; }
    // `alpha` is how far the clock is between the last two physics steps, for interpolation.
    virtual void draw(Renderer& renderer, double alpha) = 0;
    virtual void handle_event(const SDL_Event& event) { (void)event; }
    virtual Color clear_color() const { return Color::black(); }
};

}  // namespace tarvenza
