// What the race's ground costs to draw: tessellating and uploading one chunk's meshes when it
// appears, and a steady frame of a douro stretch (ground, decoration, signs, coins and cans)
// beside a bare frame on the same target. Setting TARVENZA_LOOK_PNG to a file name writes the
// steady frame there, to look at.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "../support/offscreen_gpu.h"
#include "look/bridge_drawer.h"
#include "look/item_drawer.h"
#include "look/terrain_drawer.h"
#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/window.h"
#include "support/core_race.h"

namespace tarvenza {
namespace {

// The core race reads content/ and assets/ from the working folder.
struct Gpu : bench::OffscreenGpu {
    std::unique_ptr<TextureCache> textures = std::make_unique<TextureCache>();
    std::unique_ptr<Font> font = Font::open("assets/fonts/Fredoka.ttf");

    static Gpu& get() {
        static Gpu gpu = [] {
            std::filesystem::current_path(TARVENZA_SOURCE_DIR);
            return Gpu();
        }();
        return gpu;
    }
};

// A core track as the race builds it, with the three drawers synced to it.
struct Track {
    explicit Track(const char* map_id)
        : gpu(Gpu::get()),
          core(map_id,
               [this](const std::string& path) -> std::optional<Vec2> {
                   const auto texture = gpu.textures->load_texture(path);
                   if (!texture) return std::nullopt;
                   return texture->size();
               }),
          terrain(pictures_of(*gpu.textures), *gpu.font),
          items(pictures_of(*gpu.textures)) {
        terrain.sync(core.race().terrain());
    }

    void frame(Vec2 camera, double t) {
        Renderer& r = *gpu.renderer;
        r.begin_frame(*gpu.target, {0.55f, 0.75f, 0.95f, 1.0f});
        r.set_camera({camera, 1.0});
        terrain.sync(core.race().terrain());
        terrain.draw(r);
        bridges.draw(r, core.race().bridges());
        items.draw(r, core.race().items(), t, camera.x);
        r.end_frame();
        glFinish();  // count the GPU's share too, not just the recording
    }

    Vec2 view_at(double x) const { return {x, core.race().terrain().height_at(x) - 120.0}; }

    Gpu& gpu;
    CoreRace core;
    TerrainDrawer terrain;
    BridgeDrawer bridges;
    ItemDrawer items;
};

void BM_BuildChunkMeshes(benchmark::State& state) {
    Track track("douro");
    const auto& chunks = track.core.race().terrain().chunks();
    const GroundLook& look = track.core.race().terrain().look();
    const Vec2 dirt = track.gpu.textures->load_texture(look.dirt)->size();
    std::size_t next = 0, vertices = 0;
    for (auto _ : state) {
        const TerrainDrawer::ChunkGeometry g =
            TerrainDrawer::tessellate(chunks[next++ % chunks.size()], look, dirt);
        for (const TerrainDrawer::PassGeometry& pass : g.passes) {
            const Mesh mesh(pass.mesh);
            vertices += pass.mesh.vertices.size();
        }
    }
    glFinish();
    state.counters["vertices"] =
        benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildChunkMeshes)->Unit(benchmark::kMicrosecond);

// The baseline: an empty frame on the same target, measured in the same run.
void BM_BareFrame(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    for (auto _ : state) {
        gpu.renderer->begin_frame(*gpu.target, Color::black());
        gpu.renderer->end_frame();
        glFinish();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

// `x` picks the camera's place on the track once it is built.
void run_track_frame(benchmark::State& state, const char* map_id,
                     const std::function<double(const Race&)>& x) {
    Track track(map_id);
    const Vec2 camera = track.view_at(x(track.core.race()));
    double t = 0.0;
    for (auto _ : state) track.frame(camera, t += 1.0 / 60.0);
    const FrameStats stats = track.gpu.renderer->last_frame_stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["vertices"] = stats.vertices;
    if (const char* png = std::getenv("TARVENZA_LOOK_PNG")) {
        const std::string path = std::string(png) + "_" + map_id + ".png";
        track.gpu.renderer->capture().save_png(path);
    }
}

// A stretch of the douro valley 104 m in, at the first distance sign.
void BM_DouroFrame(benchmark::State& state) {
    run_track_frame(state, "douro", [](const Race&) { return 5200.0; });
}
BENCHMARK(BM_DouroFrame)->Unit(benchmark::kMicrosecond);

// The first bridge of the serra alta.
void BM_BridgeFrame(benchmark::State& state) {
    run_track_frame(state, "serra_alta", [](const Race& race) {
        if (race.bridges().empty()) return 0.0;
        const Bridge& b = race.bridges().front();
        return (b.a_pt().x + b.b_pt().x) / 2.0;
    });
}
BENCHMARK(BM_BridgeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvenza
