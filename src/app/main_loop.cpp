/*
 * Runs the top scene of the stack frame by frame until the window asks to quit, the frame limit is
 * reached or no scene is left. Each pass applies screen switches, measures the time since the last
 * pass, runs the frame, writes the screenshot if it is due and presents. Inside a frame, events
 * come first, then the clocks, the physics steps, the services, the scene's update and the
 * drawing. The event handler reaches the scene through a pointer that frame() sets, so events have
 * to be polled after that.
 */
#include "app/main_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "ads/ad_overlay.h"
#include "app/frame_stats_log.h"
#include "app/services.h"
#include "app/ui_log.h"
#include "platform/base/heap_meter.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"
#include "ui/kit/scene.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {

MainLoop::MainLoop(Window& window, Renderer& renderer, Services& services, LoopSettings settings)
    : window_(window),
      renderer_(renderer),
      services_(services),
      settings_(std::move(settings)),
      forward_event_([this](const SDL_Event& e) {
          // The services get every event, even while the overlay covers the screen, so input and
          // device state stay current.
          services_.handle_event(e);
          if (!overlay_ || !overlay_->covering()) screen_->handle_event(e);
      }) {}

int MainLoop::run(ScreenStack& screens) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int exit_code = 0;
    for (long long n = 0; !window_.quit_requested(); ++n) {
        // Switches happen here, between frames, so the scene pointer below stays good for the
        // whole pass.
        screens.apply();
        Scene* screen = screens.top();
        if (!screen) break;
        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall of 2 s counts as 0.25 s, which at 120 physics steps a second means about 30
        // steps to catch up instead of 240.
        measured_frame(*screen, settings_.fixed_clock ? FIXED_FRAME_SECONDS
                                                      : std::min(real, MAX_FRAME_SECONDS));

        // n starts at 0, so max_frames = 1 makes the first frame the last one.
        const bool last_frame = settings_.max_frames > 0 && n + 1 >= settings_.max_frames;
        // Captured before the swap, while the drawn frame is still waiting to be shown. A failed
        // write changes only the exit code.
        if (last_frame && !settings_.screenshot.empty() && !write_screenshot()) exit_code = 1;
        window_.swap();
        if (last_frame) break;
        // Where the display does not hold the swap to its refresh (no vsync, a virtual X
        // server), a frame that finished early waits out its floor instead of spinning.
        if (!settings_.fixed_clock) std::this_thread::sleep_until(now + FRAME_FLOOR);
    }
    return exit_code;
}

namespace {

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

void MainLoop::measured_frame(Scene& screen, double real_seconds) {
    if (!settings_.stats) {
        frame(screen, real_seconds);
        return;
    }
    // Both meters only ever grow, so a frame's cost is the difference between readings before and
    // after it. This clock stands still while the thread sleeps or blocks.
    const double cpu = thread_cpu_ms();
    const long long heap = HeapMeter::allocations();
    frame(screen, real_seconds);
    settings_.stats->add({.draw = renderer_.last_frame_stats(),
                          .allocations = HeapMeter::allocations() - heap,
                          .cpu_ms = thread_cpu_ms() - cpu});
}

void MainLoop::frame(Scene& screen, double real_seconds) {
    screen_ = &screen;
    services_.input().begin_frame();
    window_.poll_events(forward_event_);
    fit_input_to_canvas();
    const FrameTime time = services_.tick(real_seconds);

    // A frame may need no step, one or several: 1/60 s of game time is two steps at 120 a second.
    // What is left over shows in alpha(), which draw uses to interpolate.
    for (int steps = physics_.advance(time.game); steps > 0; --steps) screen.fixed_update();
    // Runs before the scene's update, so the scene sees this frame's timers, tweens and replies.
    services_.update(time);
    screen.update(time);
    if (ui_log_) ui_log_->after_frame(screen, services_.input());

    renderer_.begin_frame(window_.drawable_width(), window_.drawable_height(),
                          screen.clear_color());
    screen.draw(renderer_, physics_.alpha());
    if (overlay_) overlay_->draw(renderer_);
    renderer_.end_frame();
}

void MainLoop::fit_input_to_canvas() {
    const Vec2 size = window_.window_size();
    if (size == fitted_window_) return;
    fitted_window_ = size;
    const CanvasFit fit = CanvasFit::expand(window_.drawable_width(), window_.drawable_height());
    // Window units times the pixel ratio give drawable pixels, and dividing by the fit's scale
    // gives canvas units: with a ratio of 2 and a scale of 1.5, one window unit is 1.33 canvas
    // units.
    services_.input().set_canvas_transform(size, window_.pixel_ratio() / fit.scale, {0, 0});
}

bool MainLoop::write_screenshot() const {
    if (renderer_.capture().save_png(settings_.screenshot)) {
        std::printf("APP screenshot written to %s\n", settings_.screenshot.c_str());
        return true;
    }
    std::fprintf(stderr, "tarvenza: cannot write the screenshot %s\n",
                 settings_.screenshot.c_str());
    return false;
}

}  // namespace tarvenza
