// One steady race frame of the backdrop as the snowy mountain theme draws it (sky, two scrolling
// layers, 160 flakes) and as the sunny valley draws it (rays and motes instead of snow), each
// against a bare frame on the same target, measured in the same run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "look/parallax_bg.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"

namespace tarvenza {
namespace {

constexpr double FRAME = 1.0 / 60.0;

struct Gpu {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<TextureCache> textures;

    static Gpu& get() {
        static Gpu gpu = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            Gpu g;
            g.window =
                Window::create({.width = 1280, .height = 720, .headless = true, .hidden = true});
            g.renderer = std::make_unique<Renderer>();
            g.target = std::make_unique<RenderTarget>(1280, 720);
            g.textures = std::make_unique<TextureCache>(TARVENZA_SOURCE_DIR);
            return g;
        }();
        return gpu;
    }
};

Json theme_art(const char* theme, bool snowy) {
    const std::string paint = std::string("assets/paint/") + theme;
    return {{"sky", paint + "_sky.jpg"},
            {"far", paint + "_far.webp"},
            {"mid", paint + "_mid.webp"},
            {"rays", !snowy},
            {"snow", snowy}};
}

// The race's order each frame: follow the camera, advance, draw.
void run_frame(benchmark::State& state, ParallaxBG* bg) {
    Gpu& gpu = Gpu::get();
    Renderer& r = *gpu.renderer;
    Vec2 camera{0, 0};
    FrameStats stats;
    for (auto _ : state) {
        r.begin_frame(*gpu.target, Color::black());
        if (bg) {
            camera += {12.0, -1.5};
            bg->follow(camera);
            bg->update(FRAME);
            bg->draw(r);
        }
        r.end_frame();
        glFinish();  // count the GPU's share too, not just the recording
        stats = r.last_frame_stats();
    }
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["vertices"] = stats.vertices;
}

void BM_BareFrame(benchmark::State& state) { run_frame(state, nullptr); }
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_BackdropFrameSnow(benchmark::State& state) {
    ParallaxBG bg(pictures_of(*Gpu::get().textures), theme_art("montanha", true));
    run_frame(state, &bg);
}
BENCHMARK(BM_BackdropFrameSnow)->Unit(benchmark::kMicrosecond);

void BM_BackdropFrameRaysAndMotes(benchmark::State& state) {
    ParallaxBG bg(pictures_of(*Gpu::get().textures), theme_art("douro", false));
    run_frame(state, &bg);
}
BENCHMARK(BM_BackdropFrameRaysAndMotes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvenza
