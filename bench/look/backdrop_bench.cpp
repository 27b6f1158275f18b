// One steady race frame of the backdrop as the snowy mountain theme draws it (sky, two scrolling
// layers, 160 flakes) and as the sunny valley draws it (rays and motes instead of snow), each
// against a bare frame on the same target, measured in the same run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../support/offscreen_gpu.h"
#include "look/parallax_bg.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"

namespace tarvenza {
namespace {

constexpr double FRAME = 1.0 / 60.0;

struct Gpu : bench::OffscreenGpu {
    std::unique_ptr<TextureCache> textures = std::make_unique<TextureCache>(TARVENZA_SOURCE_DIR);

    static Gpu& get() {
        static Gpu gpu;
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
