// What a player feels of drawing: a frame full of sprites and a frame of the race's particles
// (the backdrop's snow and a wheel's dust) against a bare frame, and the cost of tessellating
// one terrain band (48 steps).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "../support/offscreen_gpu.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/particle_emitter.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/window.h"
#include "support/game_emitters.h"

namespace tarvenza {
namespace {

struct Gpu : bench::OffscreenGpu {
    std::unique_ptr<Texture> texture = Texture::from_image(Image(32, 32, {1, 0.5f, 0.2f, 1}));

    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }
};

void run_frame(benchmark::State& state, int sprites) {
    Gpu& gpu = Gpu::get();
    Renderer& r = *gpu.renderer;
    FrameStats stats;
    for (auto _ : state) {
        r.begin_frame(*gpu.target, Color::black());
        r.set_camera({{640, 360}, 1.0});
        for (int i = 0; i < sprites; ++i) {
            r.draw_sprite({.texture = gpu.texture.get(),
                           .position = {(i * 37) % 1280 * 1.0, (i * 53) % 720 * 1.0},
                           .rotation = i * 0.01,
                           .scale = {0.5, 0.5},
                           .flip_x = i % 2 == 0,
                           .tint = {1, 1, 1, 0.8f}},
                          {.layer = i % 3});
        }
        r.end_frame();
        glFinish();  // count the GPU's share too, not just the recording
        stats = r.last_frame_stats();
    }
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["vertices"] = stats.vertices;
    state.counters["sprites"] = sprites;
}

// The baseline: an empty frame on the same target, measured in the same run.
void BM_BareFrame(benchmark::State& state) { run_frame(state, 0); }
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame10000Sprites(benchmark::State& state) { run_frame(state, 10000); }
BENCHMARK(BM_Frame10000Sprites)->Unit(benchmark::kMicrosecond);

using namespace test::emitters;

// Snow in screen space and the dust of a wheel rolling through the world, each frame updated
// and drawn, against the bare frame above.
void BM_FrameSnowAndDust(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    Renderer& r = *gpu.renderer;
    ParticleEmitter flakes(snow());
    ParticleEmitter wheel(dust());
    double x = 0.0;
    FrameStats stats;
    for (auto _ : state) {
        x += 8.0;
        wheel.set_transform({x, 400});
        flakes.update(1.0 / 60.0);
        wheel.update(1.0 / 60.0);
        r.begin_frame(*gpu.target, Color::black());
        r.set_space(Space::Screen);
        flakes.draw(r, -4);
        r.set_camera({{x, 400}, 1.0});
        wheel.draw(r, 7);
        r.end_frame();
        glFinish();
        stats = r.last_frame_stats();
    }
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["particles"] = flakes.alive_count() + wheel.alive_count();
}
BENCHMARK(BM_FrameSnowAndDust)->Unit(benchmark::kMicrosecond);

void BM_TessellateBand48(benchmark::State& state) {
    std::vector<Vec2> surface;
    for (int i = 0; i <= 48; ++i)
        surface.push_back({i * 25.0, 300 + 60 * std::sin(i * 0.3) + 20 * std::sin(i * 1.1)});
    MeshData mesh;
    for (auto _ : state) {
        mesh.clear();
        mesh.add_polyline(surface, {.width = 20, .color = {0.85f, 0.68f, 0.45f, 1}});
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
    state.counters["indices"] = static_cast<double>(mesh.indices.size());
}
BENCHMARK(BM_TessellateBand48)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvenza
