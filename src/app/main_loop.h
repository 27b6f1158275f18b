#pragma once
// Runs a scene: events, the clocks, fixed physics steps, the services' and the scene's
// per-frame updates, drawing, presenting.
#include <string>

#include "platform/base/vec2.h"

namespace tarvenza {

class Renderer;
class Scene;
class Services;
class Window;

struct LoopSettings {
    long long max_frames = 0;  // 0 runs until the window closes
    std::string screenshot;    // written from the last frame when not empty
    // Every frame counts as 1/60 s instead of the real time, so headless runs and their
    // screenshots come out the same on every machine.
    bool fixed_clock = false;
};

class MainLoop {
public:
    static constexpr double FIXED_FRAME_SECONDS = 1.0 / 60.0;
    // A frame longer than this (a stall, a breakpoint) counts as this long.
    static constexpr double MAX_FRAME_SECONDS = 0.25;

    MainLoop(Window& window, Renderer& renderer, Services& services, LoopSettings settings);
    // The process exit code: 0, or 1 when the screenshot could not be written.
    int run(Scene& scene);

private:
    bool write_screenshot() const;
    // Mouse and touch positions follow the canvas as the window changes size.
    void fit_input_to_canvas();

    Window& window_;
    Renderer& renderer_;
    Services& services_;
    LoopSettings settings_;
    Vec2 fitted_window_{};
};

}  // namespace tarvenza
