// What one car costs a frame: the jeep with every part at once (driver, stripe, plate number,
// flames, springs to moving wheels), the layered rally, and the ghost drawn into its picture and
// laid over the world, each beside a bare frame on the same target in the same run. Counters:
// draw calls and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "content/content.h"
#include "look/car_visual.h"
#include "look/ghost_car.h"
#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "support/allocation_counter.h"
#include "support/core_avatar.h"

namespace tarvenza {
namespace {

constexpr double FRAME = 1.0 / 60.0;
const UpgradeLevels TOP{10, 10, 10, 10, 10};

struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<TextureCache> textures;
    std::optional<Vfs> vfs;
    std::optional<Content> content;
    std::unique_ptr<Font> font;

    Stage() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = Window::create({.width = 1280, .height = 720, .headless = true, .hidden = true});
        renderer = std::make_unique<Renderer>();
        target = std::make_unique<RenderTarget>(1280, 720);
        textures = std::make_unique<TextureCache>(TARVENZA_SOURCE_DIR);
        vfs = Vfs::open(TARVENZA_SOURCE_DIR);
        ContentSetup setup;
        setup.load_texture = [this](const AssetFile& file) {
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                  file.bytes.size());
            return textures->load_texture_from_memory(bytes, file.path);
        };
        content.emplace(*vfs, std::move(setup));
        content->start();
        font = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    }

    static Stage& get() {
        static Stage stage;
        return stage;
    }
};

// A car rocking on its springs, its wheels turning.
CarPose rocking(const CarVisual& car, double t) {
    const Transform chassis{.position = {640, 360}, .rotation = 0.15 * std::sin(t)};
    const auto wheel = [&](int k) {
        const Vec2 rest = car.rest_wheel_pos(k) + Vec2{0, 6 * std::sin(t * 3 + k)};
        return WheelPose{chassis.position + rest.rotated(chassis.rotation), t * 4};
    };
    return {.chassis = chassis,
            .wheels = std::array{wheel(0), wheel(1)},
            .throttle = 1.0,
            .head_bob = {4 * std::sin(t), 1}};
}

// Runs `draw` once a frame on the stage's target, with the frame's time in seconds.
template <typename Draw>
void run_frames(benchmark::State& state, Draw draw) {
    Stage& s = Stage::get();
    Renderer& r = *s.renderer;
    double t = 0.0;
    draw(r, t);  // the first frame makes the glyph atlases and grows the renderer's buffers
    long allocations = 0;
    FrameStats stats;
    for (auto _ : state) {
        t += FRAME;
        const test::AllocationCounter counter;
        draw(r, t);
        allocations += counter.count();
        glFinish();  // the GPU's share too, not just the recording
        stats = r.last_frame_stats();
    }
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

template <typename World>
void frame_of(Renderer& r, World world) {
    Stage& s = Stage::get();
    r.begin_frame(*s.target, Color::black());
    r.set_camera({{640, 360}, CarVisual::SHARP_ZOOM});
    world();
    r.end_frame();
}

// The baseline: an empty frame on the same target.
void BM_BareFrame(benchmark::State& state) {
    run_frames(state, [](Renderer& r, double) { frame_of(r, [] {}); });
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameJeepWithEveryPart(benchmark::State& state) {
    Stage& s = Stage::get();
    CarVisual jeep;
    jeep.setup(*s.content, *s.textures, *s.font, "jeep", TOP, 2,
               {{"number", "12"}, {"stripe", "flames"}, {"stripe_col", 3}}, true,
               test::core_driver(*s.content, "jeep", TOP));
    run_frames(state, [&](Renderer& r, double t) {
        jeep.update(FRAME);
        frame_of(r, [&] { jeep.draw(r, rocking(jeep, t)); });
    });
}
BENCHMARK(BM_FrameJeepWithEveryPart)->Unit(benchmark::kMicrosecond);

void BM_FrameLayeredRally(benchmark::State& state) {
    Stage& s = Stage::get();
    CarVisual rally;
    rally.setup(*s.content, *s.textures, *s.font, "rally", TOP, 1, {{"number", "7"}}, true);
    run_frames(state, [&](Renderer& r, double t) {
        rally.update(FRAME);
        frame_of(r, [&] { rally.draw(r, rocking(rally, t)); });
    });
}
BENCHMARK(BM_FrameLayeredRally)->Unit(benchmark::kMicrosecond);

// The ghost's own picture, then the frame it is laid over.
void BM_FrameGhostJeep(benchmark::State& state) {
    Stage& s = Stage::get();
    GhostCar ghost;
    ghost.setup(*s.content, *s.textures, *s.font, "jeep", TOP, 2, {{"number", "12"}},
                test::core_driver(*s.content, "jeep", TOP));
    run_frames(state, [&](Renderer& r, double t) {
        const CarPose pose = rocking(ghost.car(), t);
        GhostPose at;
        at.body = pose.chassis.position;
        at.body_angle = pose.chassis.rotation;
        for (std::size_t k = 0; k < 2; ++k) {
            at.wheels[k] = (*pose.wheels)[k].center;
            at.wheel_angles[k] = (*pose.wheels)[k].angle;
        }
        ghost.render(r, at);
        frame_of(r, [&] { ghost.draw(r); });
    });
}
BENCHMARK(BM_FrameGhostJeep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvenza
