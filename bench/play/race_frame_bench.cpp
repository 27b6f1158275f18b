// What a race frame costs as the player sees it: the real race scene (backdrop, ground, bridges,
// items, car, driver, ghost, dust, HUD) driven by the autopilot at 1280x720 on the headless GL
// context, a frame being two physics steps, the update and the drawing, as the main loop runs
// it. Beside it, the bare frame on the same target. Counters per frame: draw calls, vertices,
// texture binds, heap allocations (their mean and the worst frame). Setting TARVENZA_PLAY_PNG
// to a prefix writes each run's last frame there, to look at.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "../support/offscreen_gpu.h"
#include "content/content.h"
#include "core/core_services.h"
#include "core/game.h"
#include "platform/audio/audio.h"
#include "platform/base/game_clock.h"
#include "platform/base/timers.h"
#include "platform/base/tweens.h"
#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/input/input.h"
#include "platform/sys/device.h"
#include "play/race_scene.h"
#include "support/allocation_counter.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {
namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;

// The race reads content/, assets/ and audio/ from the working folder, and stays silent.
struct Gpu : bench::OffscreenGpu {
    static Gpu& get() {
        static Gpu gpu = [] {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::filesystem::current_path(TARVENZA_SOURCE_DIR);
            return Gpu();
        }();
        return gpu;
    }
};

class FrontEndStub : public Scene {
public:
    void draw(Renderer&, double) override {}
};

// One race scene on a core map with the autopilot at the wheel, and everything it is given.
class RaceRig {
public:
    explicit RaceRig(const char* map_id) : gpu_(Gpu::get()) {
        // The race's pictures load through the content registry, as in the game.
        CoreSetup setup;
        setup.content.load_texture = [this](const AssetFile& file) {
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                  file.bytes.size());
            return textures_.load_texture_from_memory(bytes, file.path);
        };
        core_ = std::make_unique<CoreServices>(std::move(*vfs_), std::move(setup));
        context_ = std::make_unique<SceneContext>(
            SceneContext{*gpu_.renderer, textures_, *font_, *audio_, input_, device_, clock_,
                         timers_, tweens_, core_->content(), core_->game(), screens_, routes_});
        core_->game().set_current(core_->content().map_data(map_id));
        core_->game().set_mode(RaceMode::career);
        routes_.race = [this] {
            RaceSceneOptions options;
            options.autopilot = true;
            return std::make_unique<RaceScene>(*context_, std::move(options));
        };
        routes_.front_end = [] { return std::make_unique<FrontEndStub>(); };
        // The HUD lays itself out on the canvas of the frame before.
        gpu_.renderer->begin_frame(*gpu_.target, Color::black());
        gpu_.renderer->end_frame();
        screens_.push(routes_.race);
        screens_.apply();
    }

    RaceScene* scene() const { return dynamic_cast<RaceScene*>(screens_.top()); }

    // One 60 Hz frame as the main loop runs it.
    void frame() {
        Scene& scene = *screens_.top();
        input_.begin_frame();
        scene.fixed_update();
        scene.fixed_update();
        const FrameTime time = clock_.tick(1.0 / 60.0);
        timers_.update(time);
        tweens_.update(time);
        scene.update(time);
        Renderer& r = *gpu_.renderer;
        r.begin_frame(*gpu_.target, scene.clear_color());
        scene.draw(r, 0.5);
        r.end_frame();
        glFinish();  // count the GPU's share too, not just the recording
        screens_.apply();
    }

    // Frames until `reached` holds of the race (or it ends); false when it never did.
    bool drive_until(const std::function<bool(const Race&)>& reached, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (!scene() || scene()->race().ended()) return false;
            if (reached(scene()->race())) return true;
            frame();
        }
        return false;
    }

    Renderer& renderer() { return *gpu_.renderer; }

private:
    Gpu& gpu_;
    TextureCache textures_{TARVENZA_SOURCE_DIR};
    std::unique_ptr<Font> font_ = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    std::unique_ptr<Audio> audio_ = Audio::silent();
    Input input_;
    Device device_;
    GameClock clock_;
    Timers timers_;
    Tweens tweens_;
    std::optional<Vfs> vfs_ = Vfs::open(TARVENZA_SOURCE_DIR);
    std::unique_ptr<CoreServices> core_;
    SceneRoutes routes_;
    std::unique_ptr<SceneContext> context_;
    ScreenStack screens_;  // last, so its scenes go before everything they use
};

// Times `frames` frames from the moment `reached` holds, with the counters per frame.
void run_race_frames(benchmark::State& state, const char* map_id,
                     const std::function<bool(const Race&)>& reached) {
    RaceRig rig(map_id);
    if (!rig.drive_until(reached, 60 * 120)) {
        state.SkipWithError("the race never reached the moment");
        return;
    }
    double calls = 0, vertices = 0, binds = 0, allocations = 0;
    long worst_allocations = 0;
    int worst_calls = 0;
    for (auto _ : state) {
        long allocated = 0;
        {
            const test::AllocationCounter counter;
            rig.frame();
            allocated = counter.count();
        }
        const FrameStats drawn = rig.renderer().last_frame_stats();
        calls += drawn.draw_calls;
        vertices += drawn.vertices;
        binds += drawn.texture_binds;
        allocations += static_cast<double>(allocated);
        worst_allocations = std::max(worst_allocations, allocated);
        worst_calls = std::max(worst_calls, drawn.draw_calls);
    }
    const auto per_frame = [](double v) {
        return benchmark::Counter(v, benchmark::Counter::kAvgIterations);
    };
    state.counters["draw_calls"] = per_frame(calls);
    state.counters["worst_calls"] = worst_calls;
    state.counters["vertices"] = per_frame(vertices);
    state.counters["texture_binds"] = per_frame(binds);
    state.counters["allocations"] = per_frame(allocations);
    state.counters["worst_allocs"] = static_cast<double>(worst_allocations);
    if (const char* png = std::getenv("TARVENZA_PLAY_PNG"))
        rig.renderer().capture().save_png(std::string(png) + "_" + map_id + ".png");
}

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

// Douro under way: four seconds of driving in, then four more.
void BM_DouroRaceFrame(benchmark::State& state) {
    run_race_frames(state, "douro", [](const Race& race) { return race.run_time() >= 4.0; });
}
BENCHMARK(BM_DouroRaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);

// The serra alta's car on its first bridge, wheels on the planks, for the crossing.
void BM_BridgeRaceFrame(benchmark::State& state) {
    run_race_frames(state, "serra_alta", [](const Race& race) {
        const double x = race.car().position().x;
        return std::any_of(race.bridges().begin(), race.bridges().end(), [&](const Bridge& b) {
            return b.alive() && x > b.a_pt().x + 40.0 && x < b.b_pt().x - 40.0 &&
                   race.car().on_ground();
        });
    });
}
BENCHMARK(BM_BridgeRaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace
}  // namespace tarvenza
