#pragma once
// What every drawing benchmark draws with: a headless GL context (SDL's offscreen driver,
// llvmpipe) and a 1280x720 target, made once per program. A benchmark derives its own
// singleton from it to add what it loads (pictures, the font).
#include <cstdlib>
#include <memory>

#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"

namespace tarvenza::bench {

struct OffscreenGpu {
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;

    OffscreenGpu() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window =
            Window::create({.width = WIDTH, .height = HEIGHT, .headless = true, .hidden = true});
        renderer = std::make_unique<Renderer>();
        target = std::make_unique<RenderTarget>(WIDTH, HEIGHT);
    }
};

}  // namespace tarvenza::bench
