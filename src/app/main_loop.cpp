#include "app/main_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/scene.h"
#include "app/services.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"
#include "platform/base/fixed_step.h"

namespace tarvenza {

MainLoop::MainLoop(Window& window, Renderer& renderer, Services& services, LoopSettings settings)
    : window_(window), renderer_(renderer), services_(services), settings_(std::move(settings)) {}

int MainLoop::run(Scene& scene) {
    using Clock = std::chrono::steady_clock;
    FixedStep physics;
    auto last = Clock::now();
    const auto forward = [&](const SDL_Event& e) {
        services_.handle_event(e);
        scene.handle_event(e);
    };
    int exit_code = 0;
    for (long long frame = 0; !window_.quit_requested(); ++frame) {
        services_.input().begin_frame();
        window_.poll_events(forward);
        fit_input_to_canvas();
        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        const FrameTime time =
            services_.tick(settings_.fixed_clock ? FIXED_FRAME_SECONDS : std::min(real, MAX_FRAME_SECONDS));

        for (int steps = physics.advance(time.game); steps > 0; --steps) scene.fixed_update();
        services_.update(time);
        scene.update(time);

        renderer_.begin_frame(window_.drawable_width(), window_.drawable_height(), scene.clear_color());
        scene.draw(renderer_, physics.alpha());
        renderer_.end_frame();

        const bool last_frame = settings_.max_frames > 0 && frame + 1 >= settings_.max_frames;
        if (last_frame && !settings_.screenshot.empty() && !write_screenshot()) exit_code = 1;
        window_.swap();
        if (last_frame) break;
    }
    return exit_code;
}

void MainLoop::fit_input_to_canvas() {
    const Vec2 size = window_.window_size();
    if (size == fitted_window_) return;
    fitted_window_ = size;
    const CanvasFit fit = CanvasFit::expand(window_.drawable_width(), window_.drawable_height());
    services_.input().set_canvas_transform(size, window_.pixel_ratio() / fit.scale, {0, 0});
}

bool MainLoop::write_screenshot() const {
    if (renderer_.capture().save_png(settings_.screenshot)) {
        std::printf("APP screenshot written to %s\n", settings_.screenshot.c_str());
        return true;
    }
    std::fprintf(stderr, "tarvenza: cannot write the screenshot %s\n", settings_.screenshot.c_str());
    return false;
}

}  // namespace tarvenza
