#pragma once
// Frames of the front end drawn offscreen as the game draws them (the pending pictures made
// first), for the steady-frame checks and for a look by eye: with TARVENZA_SHOTS naming a
// folder, save() writes the frame there as a PNG, and does nothing otherwise.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "ui/kit/control_tree.h"
#include "ui/screens/main.h"

namespace tarvenza::test {

class ScreenFrames {
public:
    explicit ScreenFrames(Vec2 canvas)
        : target_(static_cast<int>(canvas.x), static_cast<int>(canvas.y)) {}

    void draw(ControlTree& tree, Main& main) {
        main.render_pending(renderer_);
        renderer_.begin_frame(target_, Color::black());
        renderer_.set_space(Space::Screen);
        tree.draw(renderer_, 20);
        renderer_.end_frame();
    }
    static bool saving() { return std::getenv("TARVENZA_SHOTS") != nullptr; }
    void save(const std::string& png) {
        if (const char* dir = std::getenv("TARVENZA_SHOTS"))
            renderer_.capture().save_png((std::filesystem::path(dir) / png).string());
    }

private:
    Renderer renderer_;
    RenderTarget target_;
};

}  // namespace tarvenza::test
