#pragma once
// Runs the screen on top of the stack: events, the clocks, fixed physics steps, the services'
// and the screen's per-frame updates, drawing, presenting; screen switches between frames.
#include <chrono>
#include <functional>
#include <string>

#include "platform/base/fixed_step.h"
#include "platform/base/vec2.h"

union SDL_Event;

namespace tarvenza {

class AdOverlay;
class Renderer;
class Scene;
class ScreenStack;
class Services;
class Window;
class FrameStatsLog;
class UiLog;

struct LoopSettings {
    long long max_frames = 0;  // 0 runs until the window closes
    std::string screenshot;    // written from the last frame when not empty
    // Every frame counts as 1/60 s instead of the real time, so headless runs and their
    // screenshots come out the same on every machine.
    bool fixed_clock = false;
    FrameStatsLog* stats = nullptr;  // when set, every frame's cost is added to it
};

class MainLoop {
public:
    static constexpr double FIXED_FRAME_SECONDS = 1.0 / 60.0;
    // A frame longer than this (a stall, a breakpoint) counts as this long.
    static constexpr double MAX_FRAME_SECONDS = 0.25;
    // The shortest a frame of a real window lasts: 240 a second at the most, whatever the
    // display's refresh (a display that holds the swap to it never waits here).
    static constexpr std::chrono::microseconds FRAME_FLOOR{4167};

    MainLoop(Window& window, Renderer& renderer, Services& services, LoopSettings settings);
    MainLoop(const MainLoop&) = delete;  // the event handler points back at this one
    MainLoop& operator=(const MainLoop&) = delete;
    // Until the window closes, the frames are done or the last screen is popped. The process
    // exit code: 0, or 1 when the screenshot could not be written.
    int run(ScreenStack& screens);
    // Drawn over every screen; while it covers the screen, the screen gets no events.
    void set_overlay(AdOverlay* overlay) { overlay_ = overlay; }
    // When set, told of every frame's scene once it has updated.
    void set_ui_log(UiLog* log) { ui_log_ = log; }
    // One frame of a screen that lasted `real_seconds`, drawn but not yet presented.
    void frame(Scene& screen, double real_seconds);

private:
    // One frame, its cost measured when asked for.
    void measured_frame(Scene& screen, double real_seconds);
    bool write_screenshot() const;
    // Mouse and touch positions follow the canvas as the window changes size.
    void fit_input_to_canvas();

    Window& window_;
    Renderer& renderer_;
    Services& services_;
    LoopSettings settings_;
    FixedStep physics_;
    Scene* screen_ = nullptr;  // the one the frame runs, for the events
    AdOverlay* overlay_ = nullptr;
    UiLog* ui_log_ = nullptr;
    const std::function<void(const SDL_Event&)> forward_event_;
    Vec2 fitted_window_{};
};

}  // namespace tarvenza
