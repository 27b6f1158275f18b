#pragma once
// Runs a scene: events, fixed physics steps, a per-frame update, drawing, presenting.
#include <string>

namespace tarvenza {

class Input;
class Renderer;
class Scene;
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

    MainLoop(Window& window, Renderer& renderer, Input& input, LoopSettings settings);
    // The process exit code: 0, or 1 when the screenshot could not be written.
    int run(Scene& scene);

private:
    bool write_screenshot() const;

    Window& window_;
    Renderer& renderer_;
    Input& input_;
    LoopSettings settings_;
};

}  // namespace tarvenza
